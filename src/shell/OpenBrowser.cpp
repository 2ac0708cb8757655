/*
 * Hands the link unchanged to the engine's link opener.
 */
#include "shell/OpenBrowser.h"

#include "platform/core/World.h"
#include "platform/services/LinkOpener.h"

namespace cw {

void OpenBrowser::OpenHTML(const std::string& url) { world().get<engine::LinkOpener>().open(url); }

}  // namespace cw
