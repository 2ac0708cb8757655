/*
 * Checks who shares a material and who owns one. Blocks made from one template point at the same
 * mesh and material, so a change of the shared material shows on them all, until a renderer asks
 * for an instance of its own and gets a separate copy. The other tests cover copying a material,
 * its named properties and the list of material slots in a renderer.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace engine;

TEST(Material, CopyIsIndependentButSharesTextures) {
    auto tex = std::make_shared<Texture>(2, 2, PixelFormat::RGB8, "3");
    auto specular = std::make_shared<Texture>(1, 1, PixelFormat::RGB8, "specular");
    Material original("group", {1, 0, 0, 1});
    original.setMainTexture(tex);
    original.setTexture("_SpecMap", specular);
    original.setFloat("_Glossiness", 0.5f);
    original.setColor("_SpecColor", {0.1f, 0.2f, 0.3f, 1});

    auto copy = original.copy();
    EXPECT_EQ(copy->name(), "group");
    EXPECT_EQ(copy->color(), original.color());
    EXPECT_EQ(copy->mainTexture(), tex);  // the same texture object
    EXPECT_EQ(copy->getTexture("_SpecMap"), specular);
    EXPECT_EQ(copy->getFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(copy->getColor("_SpecColor"), (Color{0.1f, 0.2f, 0.3f, 1}));

    copy->setColor({0, 0, 1, 1});
    copy->setMainTexture(nullptr);
    copy->setFloat("_Glossiness", 0.9f);
    // An empty Color is opaque white, so this really changes the copy, and the checks below would
    // notice if the property were shared with the original.
    copy->setColor("_SpecColor", {});
    EXPECT_EQ(original.color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(original.mainTexture(), tex);
    EXPECT_EQ(original.getFloat("_Glossiness"), 0.5f);
    EXPECT_EQ(original.getColor("_SpecColor"), (Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(Material, NamedPropertiesAndTheirBuiltInAliases) {
    Material m;
    // Main colour and main texture always exist; the rest once set, whatever their kind.
    EXPECT_TRUE(m.hasProperty("_Color"));
    EXPECT_TRUE(m.hasProperty("_MainTex"));
    for (const char* name : {"_SpecColor", "_SpecMap", "_BumpMap", "_Glossiness"})
        EXPECT_FALSE(m.hasProperty(name));
    // Reading a property that was never set gives zero, a fully transparent black or null, and
    // does not throw. Code that must tell such a default from a stored value has to ask
    // hasProperty.
    EXPECT_EQ(m.getFloat("_Glossiness"), 0.0f);
    EXPECT_EQ(m.getColor("_SpecColor"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(m.getTexture("_BumpMap"), nullptr);

    m.setFloat("_Glossiness", 0.25f);
    m.setColor("_SpecColor", {0.5f, 0.5f, 0.5f, 1});
    m.setTexture("_BumpMap", nullptr);  // set, even though empty
    for (const char* name : {"_SpecColor", "_BumpMap", "_Glossiness"})
        EXPECT_TRUE(m.hasProperty(name)) << name;

    // The named forms of the main colour and texture are the same values.
    m.setColor("_Color", {0.3f, 0.6f, 0.9f, 0.25f});
    EXPECT_EQ(m.color(), (Color{0.3f, 0.6f, 0.9f, 0.25f}));
    auto tex = std::make_shared<Texture>(1, 1);
    m.setMainTexture(tex);
    EXPECT_EQ(m.getTexture("_MainTex"), tex);
    m.setTexture("_MainTex", nullptr);
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_EQ(m.getColor("_Color"), m.color());
}

namespace {

// A template block and the material its copies share. The material is declared before the renderer
// because the renderer's initialiser passes it on; swapping them would hand over a pointer that is
// not yet constructed.
struct Blocks : ::testing::Test {
    World world;
    std::shared_ptr<Material> shared = std::make_shared<Material>("group", Color{1, 0, 0, 1});
    GameObject& tpl = world.createTemplate("voxel");
    Renderer& tplRenderer = tpl.addComponent<Renderer>(Mesh::cube(), shared);

    // The result of getComponent is dereferenced without a check, which holds because the template
    // has a renderer. The world keeps the new object, so the reference must not outlive it.
    Renderer& instantiate() { return *world.instantiate(tpl, nullptr).getComponent<Renderer>(); }
};

}  // namespace

TEST_F(Blocks, InstantiateSharesMeshAndMaterial) {
    Renderer& a = instantiate();
    Renderer& b = instantiate();
    EXPECT_EQ(a.mesh(), Mesh::cube());
    EXPECT_EQ(a.material(), shared);
    EXPECT_EQ(b.material(), shared);
    // One change of the shared material shows on every block.
    shared->setColor({0, 1, 0, 1});
    shared->setMainTexture(std::make_shared<Texture>(1, 1));
    EXPECT_EQ(a.material()->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(b.material()->mainTexture(), shared->mainTexture());
}

TEST_F(Blocks, OwnInstanceIsMadeOnceAndOnlyOnRequest) {
    Renderer& a = instantiate();
    Renderer& b = instantiate();
    const auto own = a.instanceMaterial();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a.instanceMaterial(), own);  // made once
    own->setColor({0, 0, 1, 1});
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.material(), shared);
    // A copy of a renderer with an instance makes its own again.
    GameObject& copy = world.instantiate(a.gameObject(), nullptr);
    Renderer& c = *copy.getComponent<Renderer>();
    // The new renderer starts with the source's instance as its ordinary material, so both show
    // the same colour at first. The first request for an instance then has to make a further copy,
    // or changing one block would recolour the other.
    EXPECT_EQ(c.material(), own);
    EXPECT_NE(c.instanceMaterial(), own);
    // Assigning a shared material ends the instance.
    a.setMaterial(shared);
    // The next request must make a fresh copy of the shared material. Returning the shared one
    // would let a change meant for one block reach all the others.
    EXPECT_NE(a.instanceMaterial(), shared);
    EXPECT_EQ(shared->color(), (Color{1, 0, 0, 1}));
}

TEST(Renderer, MaterialSlots) {
    auto m0 = std::make_shared<Material>("m0");
    auto m1 = std::make_shared<Material>("m1");
    auto m2 = std::make_shared<Material>("m2");
    Renderer r;
    EXPECT_EQ(r.materialCount(), 0u);
    EXPECT_TRUE(r.materials().empty());
    // Asking for a slot by number throws when the slot is not there, whereas material() without a
    // number gives null for an empty list, as checked at the end.
    EXPECT_THROW(r.material(0), std::out_of_range);

    r.setMaterials({m0, m1, m2});
    EXPECT_EQ(r.materialCount(), 3u);
    EXPECT_EQ(r.materials(), (std::vector{m0, m1, m2}));
    EXPECT_EQ(r.material(2), m2);
    EXPECT_THROW(r.material(3), std::out_of_range);

    // Setting the single material replaces the first slot and keeps the others, while setMaterials
    // replaces the whole list and can shorten it, here from three slots to one.
    r.setMaterial(m2);  // slot 0 only
    EXPECT_EQ(r.materials(), (std::vector{m2, m1, m2}));
    r.setMaterials({m1});
    EXPECT_EQ(r.materials(), (std::vector{m1}));
    EXPECT_EQ(r.material(), m1);
    r.setMaterials({});
    EXPECT_EQ(r.material(), nullptr);
    EXPECT_EQ(r.materialCount(), 0u);
}

TEST(Renderer, StaysSmallForBlocks) {
    // Part of the per-block budget: base component, mesh, first material, empty extras.
    EXPECT_LE(sizeof(Renderer), 80u);
}
