/*
 * Turns a view ray into linear light by walking from crossing to crossing of a voxel volume, with
 * an optional ground plane. The constructor turns the scene's colours into linear tables indexed
 * by surface number, and the walks only read them. Both walks find the next hit with nearest(),
 * take paint from albedo() and ask transmittance() for the sun; sample() picks one random branch
 * at glass, while quick() blends the layers front to back. toDisplay() is a separate last step
 * over the radiance.
 */
#include "tracer/PathTracer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace cw::tracer {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kEpsilon = 1e-3f;
constexpr float kFar = 1e7f;
// The quick shading's corner light, as the editor's faces darken their corners.
constexpr float kCornerLight[4] = {1.0f, 0.8f, 0.65f, 0.5f};

std::uint64_t mix64(std::uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// A small generator per path, seeded from the seed, the pixel and the sample's number.
class Rng {
public:
    explicit Rng(std::uint64_t state) : s_(mix64(state)) {}
    float next() {
        s_ = s_ * 6364136223846793005ull + 1442695040888963407ull;
        const auto x = static_cast<std::uint32_t>(((s_ >> 18u) ^ s_) >> 27u);
        const auto rot = static_cast<std::uint32_t>(s_ >> 59u);
        // Masking with 31 turns the left shift into 0 when rot is 0; a shift by 32 would be
        // undefined.
        const std::uint32_t r = (x >> rot) | (x << ((32u - rot) & 31u));
        // Keeps the top 24 bits, which a float holds exactly, so the result runs from 0 to
        // 16777215/16777216 and never reaches 1.
        return static_cast<float>(r >> 8) * (1.0f / 16777216.0f);
    }

private:
    std::uint64_t s_;
};

float toLinear(float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 2.2f); }
glm::vec3 toLinear(glm::vec3 c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b)}; }

void basis(glm::vec3 n, glm::vec3& t, glm::vec3& b) {
    // Frisvad's branch-free frame (the revised form), stable for every unit n.
    const float s = std::copysign(1.0f, n.z);
    const float a = -1.0f / (s + n.z);
    const float c = n.x * n.y * a;
    t = {1.0f + s * n.x * n.x * a, s * c, -s * n.x};
    b = {c, s + n.y * n.y * a, -n.y};
}

// A disc point of radius sqrt(u1) lifted onto the hemisphere has a density of cosine / pi. That
// cancels the cosine and the pi of a diffuse bounce, which is why sample() multiplies by the
// albedo alone.
glm::vec3 cosineSample(glm::vec3 n, float u1, float u2) {
    glm::vec3 t, b;
    basis(n, t, b);
    const float r = std::sqrt(u1), phi = 2.0f * kPi * u2;
    return glm::normalize(t * (r * std::cos(phi)) + b * (r * std::sin(phi)) +
                          n * std::sqrt(std::max(0.0f, 1.0f - u1)));
}

float fresnel(float cosine) {
    const float m = 1.0f - std::clamp(cosine, 0.0f, 1.0f);
    return 0.04f + 0.96f * m * m * m * m * m;
}

float fract(float v) { return v - std::floor(v); }

}  // namespace

View turnedView(const View& view, glm::vec3 pivot, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    // Left-handed turn about +y: x toward -z... z toward x, as the world turns a positive angle.
    auto turn = [c, s](glm::vec3 v) { return glm::vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z); };
    View out = view;
    out.origin = pivot + turn(view.origin - pivot);
    out.forward = turn(view.forward);
    out.right = turn(view.right);
    out.up = turn(view.up);
    return out;
}

// Uses the same turn as turnedView(), so by equal degrees the sun keeps its place relative to the
// camera. Only toSun changes; up and the colours stay.
Lighting turnedLight(const Lighting& light, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    Lighting out = light;
    const glm::vec3 v = light.toSun;
    out.toSun = glm::normalize(glm::vec3(c * v.x + s * v.z, v.y, -s * v.x + c * v.z));
    return out;
}

PathTracer::PathTracer(const Scene& scene, const Lighting& light) : scene_(scene), light_(light) {
    // Slot 0 stands for an empty cell, so surface i of the scene sits at i + 1.
    albedo_.assign(scene.surfaces.size() + 1, glm::vec3(0.0f));
    alpha_.assign(scene.surfaces.size() + 1, 1.0f);
    for (std::size_t i = 0; i < scene.surfaces.size(); ++i) {
        // Pure white would keep every bounce; the brightest paint keeps 90 %.
        albedo_[i + 1] = toLinear(scene.surfaces[i].colour) * 0.9f;
        alpha_[i + 1] = std::clamp(scene.surfaces[i].alpha, 0.0f, 1.0f);
    }
    texture_.reserve(scene.texture.texels.size());
    for (const glm::vec3& t : scene.texture.texels) texture_.push_back(toLinear(t));
    groundAlbedo_ = toLinear(light.groundColour);
    basis(light.toSun, sunTangent_, sunBitangent_);
    cosSun_ = std::cos(light.sunRadius);
    ambient_ = (light.zenith * 0.6f + light.horizon * 0.4f) * light.skyRadiance;
}

// Both branches give horizon * skyRadiance at h = 0, so no seam shows; straight down it falls to
// half. The sun is not in here: sample() adds it with direct rays, and a bounce into the sky
// cannot count it twice.
glm::vec3 PathTracer::sky(glm::vec3 d) const {
    const Lighting& l = light_;
    const float h = glm::dot(d, l.up);
    if (h <= 0.0f) return l.horizon * (l.skyRadiance * (1.0f + 0.5f * h));
    return glm::mix(l.horizon, l.zenith, std::sqrt(h)) * l.skyRadiance;
}

bool PathTracer::opaqueCell(glm::ivec3 cell) const {
    const std::uint16_t s = scene_.volume.at(cell);
    // alpha_[0] is 1, so without the test of s an empty cell would count as opaque.
    return s && alpha_[s] >= 1.0f;
}

bool PathTracer::nearest(glm::vec3 o, glm::vec3 d, std::uint16_t medium, Hit& hit) const {
    float tEnd = kFar;
    bool found = false;
    const Lighting& l = light_;
    // The ground is tried first and its distance then limits the march, so a cell hit before it
    // overwrites the ground's values. Asking for d.y below zero also rules out a division by zero.
    if (l.ground && d.y < 0.0f && o.y > l.groundY) {
        tEnd = (l.groundY - o.y) / d.y;
        hit.t = tEnd;
        hit.point = o + d * tEnd;
        hit.point.y = l.groundY;
        hit.normal = {0.0f, 1.0f, 0.0f};
        hit.axis = 1;
        hit.cell = glm::ivec3(glm::floor(hit.point));
        hit.surface = 0;
        hit.ground = true;
        hit.leaving = false;
        found = true;
    }
    VoxelVolume::Crossing c;
    if (scene_.volume.march(o, d, medium, tEnd, c)) {
        hit.t = c.t;
        hit.point = o + d * c.t;
        hit.cell = c.cell;
        hit.ground = false;
        hit.surface = c.surface;
        hit.leaving = c.surface == 0;
        hit.axis = c.axis;
        if (c.axis < 0) {
            hit.normal = -d;
            hit.axis = 1;
        } else {
            hit.normal = glm::vec3(0.0f);
            hit.normal[c.axis] = d[c.axis] > 0.0f ? -1.0f : 1.0f;
        }
        found = true;
    }
    return found;
}

// Starts in the medium of p's own cell, so light that leaves a glass cell is not tinted by it. At
// most 64 crossings are followed, after which the share left so far is returned.
glm::vec3 PathTracer::transmittance(glm::vec3 p, glm::vec3 toLight, std::uint64_t& rays) const {
    ++rays;
    const Lighting& l = light_;
    if (l.ground && toLight.y < 0.0f && p.y > l.groundY) return glm::vec3(0.0f);
    glm::vec3 through(1.0f);
    std::uint16_t medium = scene_.volume.at(glm::ivec3(glm::floor(p)));
    glm::vec3 o = p;
    for (int i = 0; i < 64; ++i) {
        VoxelVolume::Crossing c;
        if (!scene_.volume.march(o, toLight, medium, kFar, c)) return through;
        if (c.surface && alpha_[c.surface] >= 1.0f) return glm::vec3(0.0f);
        // A cell's tint counts once, on entering: albedo 0.9 and alpha 0.25 leave 0.9 * 0.75 *
        // 0.96 = 0.648. Leaving into empty space (surface 0) costs nothing.
        if (c.surface && c.surface != medium)
            through *= albedo_[c.surface] * ((1.0f - alpha_[c.surface]) * 0.96f);
        if (through.x + through.y + through.z < 1e-3f) return glm::vec3(0.0f);
        medium = c.surface;
        // c.t is measured from o; the small extra step starts the next march beyond this crossing.
        o = o + toLight * (c.t + kEpsilon);
    }
    return through;
}

glm::vec3 PathTracer::albedo(const Hit& hit) const {
    if (hit.ground) return groundAlbedo_;
    glm::vec3 a = albedo_[hit.surface];
    const BlockTexture& tex = scene_.texture;
    if (!texture_.empty()) {
        const int u = hit.axis == 0 ? 2 : 0;
        const int v = hit.axis == 1 ? 2 : 1;
        const float fu = fract(hit.point[u]), fv = fract(hit.point[v]);
        const int tx = std::clamp(static_cast<int>(fu * tex.width), 0, tex.width - 1);
        // Texel rows run top-down, hence 1 - fv. At fv = 0 the product equals the height, and the
        // clamp brings it back to the last row.
        const int ty = std::clamp(static_cast<int>((1.0f - fv) * tex.height), 0, tex.height - 1);
        a *= texture_[static_cast<std::size_t>(ty) * tex.width + tx];
    }
    return a;
}

float PathTracer::cornerLight(const Hit& hit) const {
    // The layer the face looks into, and the two axes across the face.
    const int a = hit.axis;
    const int u = a == 0 ? 1 : 0;
    const int v = a == 2 ? 1 : 2;
    glm::ivec3 layer = hit.cell;
    if (hit.ground) {
        // Adding 0.5 before the floor picks the layer that begins at the ground even if groundY
        // lies a hair under a whole number.
        layer.y = static_cast<int>(std::floor(light_.groundY + 0.5f));
    } else {
        layer[a] += hit.normal[a] > 0.0f ? 1 : -1;
    }
    const float fu = fract(hit.point[u]), fv = fract(hit.point[v]);
    float corner[2][2];
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            glm::ivec3 side1 = layer, side2 = layer, across = layer;
            side1[u] += i ? 1 : -1;
            side2[v] += j ? 1 : -1;
            across[u] += i ? 1 : -1;
            across[v] += j ? 1 : -1;
            const bool s1 = opaqueCell(side1), s2 = opaqueCell(side2);
            // Two opaque sides hide the cell across the corner, so the corner is darkest whatever
            // lies there.
            const int n = s1 && s2 ? 3 : int(s1) + int(s2) + int(opaqueCell(across));
            corner[i][j] = kCornerLight[n];
        }
    // Blends the corners by the hit's place in the face. With one diagonal neighbour opaque, its
    // corner is 0.8 and the others 1, so the middle gets 0.95.
    const float lo = corner[0][0] * (1.0f - fv) + corner[0][1] * fv;
    const float hi = corner[1][0] * (1.0f - fv) + corner[1][1] * fv;
    return lo * (1.0f - fu) + hi * fu;
}

glm::vec3 PathTracer::primary(const View& view, float px, float py) const {
    const float sx = 2.0f * px / static_cast<float>(view.width) - 1.0f;
    const float sy = 1.0f - 2.0f * py / static_cast<float>(view.height);
    return glm::normalize(view.forward + view.right * (sx * view.tanX) + view.up * (sy * view.tanY));
}

glm::vec3 PathTracer::sample(const View& view, int x, int y, std::uint64_t seed,
                             std::uint32_t sampleIndex, std::uint64_t& rays) const {
    // The fields of the key stay apart while x and the sample number are below 2^20. No state
    // carries over from other pixels or samples, so they may be computed in any order.
    Rng rng(seed * 0x2545f4914f6cdd1dull ^
            mix64((static_cast<std::uint64_t>(y) << 40) ^ (static_cast<std::uint64_t>(x) << 20) ^
                  sampleIndex));
    glm::vec3 o = view.origin;
    glm::vec3 d = primary(view, static_cast<float>(x) + rng.next(), static_cast<float>(y) + rng.next());
    glm::vec3 radiance(0.0f), through(1.0f);
    std::uint16_t medium = 0;
    int bounces = 0;
    const Lighting& l = light_;
    ++rays;
    // Glass crossings and reflections do not use up bounces, so 24 extra events are allowed for
    // them; past that the light gathered so far is returned.
    for (int events = 0; events < scene_.bounces + 24; ++events) {
        Hit hit;
        if (!nearest(o, d, medium, hit)) {
            radiance += through * sky(d);
            break;
        }
        if (hit.leaving) {  // out of glass: no surface of its own, the walk goes on
            medium = 0;
            o = hit.point + d * kEpsilon;
            continue;
        }
        const float cosIn = -glm::dot(d, hit.normal);
        if (!hit.ground && alpha_[hit.surface] < 1.0f) {
            const float f = fresnel(cosIn);
            // One random number picks among three outcomes by their shares, so no weight is
            // needed: head on with alpha 0.25, 4 % reflect, 24 % meet the paint (u from 0.04 to
            // 0.28) and 72 % pass through.
            const float u = rng.next();
            if (u < f) {  // the glass reflects
                d = d + hit.normal * (2.0f * cosIn);
                o = hit.point + hit.normal * kEpsilon;
                medium = 0;
                ++rays;
                continue;
            }
            if (u >= f + (1.0f - f) * alpha_[hit.surface]) {  // through, tinted
                through *= albedo_[hit.surface];
                medium = hit.surface;
                o = hit.point + d * kEpsilon;
                continue;
            }
        }
        // A diffuse surface: the sun directly, then one bounce on.
        const glm::vec3 a = albedo(hit);
        const glm::vec3 p = hit.point + hit.normal * kEpsilon;
        const float u1 = rng.next(), u2 = rng.next();
        // Spreads directions evenly over the sun's cap: u1 = 0 is its centre, 1 its rim. Averaged
        // over samples, a point that sees part of the cap gets a partial shadow.
        const float cosT = 1.0f - u1 * (1.0f - cosSun_);
        const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
        const float phi = 2.0f * kPi * u2;
        const glm::vec3 toSun = sunTangent_ * (sinT * std::cos(phi)) +
                                sunBitangent_ * (sinT * std::sin(phi)) + l.toSun * cosT;
        const float cosSun = glm::dot(toSun, hit.normal);
        if (cosSun > 0.0f)
            radiance += through * a * transmittance(p, toSun, rays) *
                        (l.sunIrradiance * cosSun / kPi);
        // Stops only after the sun has been added, so bounces = 2 lights up to three diffuse
        // surfaces.
        if (bounces == scene_.bounces) break;
        ++bounces;
        through *= a;
        d = cosineSample(hit.normal, rng.next(), rng.next());
        o = p;
        // p may lie inside a see-through cell, as with paint behind glass, so the medium is looked
        // up afresh.
        medium = scene_.volume.at(glm::ivec3(glm::floor(p)));
        ++rays;
    }
    return radiance;
}

glm::vec3 PathTracer::quick(const View& view, float x, float y, std::uint64_t& rays) const {
    glm::vec3 o = view.origin;
    const glm::vec3 d = primary(view, x, y);
    glm::vec3 radiance(0.0f), through(1.0f);
    std::uint16_t medium = 0;
    const Lighting& l = light_;
    ++rays;
    for (int events = 0; events < 24; ++events) {
        Hit hit;
        if (!nearest(o, d, medium, hit)) {
            radiance += through * sky(d);
            break;
        }
        if (hit.leaving) {
            medium = 0;
            o = hit.point + d * kEpsilon;
            continue;
        }
        const glm::vec3 a = albedo(hit);
        const glm::vec3 p = hit.point + hit.normal * kEpsilon;
        const float cosSun = glm::dot(l.toSun, hit.normal);
        glm::vec3 shade = ambient_ * cornerLight(hit);
        if (cosSun > 0.0f) shade += transmittance(p, l.toSun, rays) * (l.sunIrradiance * cosSun / kPi);
        const float alpha = hit.ground ? 1.0f : alpha_[hit.surface];
        // Composites front to back: at alpha 0.25 a quarter of this surface's shade is added, and
        // three quarters, tinted, go on to what lies behind.
        radiance += through * a * shade * alpha;
        if (alpha >= 1.0f) break;
        through *= albedo_[hit.surface] * (1.0f - alpha);
        medium = hit.surface;
        o = hit.point + d * kEpsilon;
    }
    return radiance;
}

// The input may hold sums over many samples; scale turns them into means without touching the
// buffer.
void PathTracer::toDisplay(const float* linear, std::size_t pixels, float scale, std::uint8_t* rgb) {
    for (std::size_t i = 0; i < pixels * 3; ++i) {
        const float x = std::max(0.0f, linear[i] * scale);
        // A filmic shoulder (Narkowicz's fit of the ACES curve) keeps sunlit white from
        // clipping, then the display's sRGB curve.
        const float f = std::clamp((x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f),
                                   0.0f, 1.0f);
        const float s = f <= 0.0031308f ? 12.92f * f : 1.055f * std::pow(f, 1.0f / 2.4f) - 0.055f;
        rgb[i] = static_cast<std::uint8_t>(std::lround(s * 255.0f));
    }
}

}  // namespace cw::tracer
