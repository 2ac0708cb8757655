// Session-script commands of the snapshot and share services:
//   set gallery-permission granted|denied|should-ask   the gallery's permission answer
//   set clock YYYY-MM-DD HH:MM:SS   the local time of the files' time stamps from now on,
//                                   advancing with the script's frames (repeatable names)
//   print shares    one JSON line per share sheet opened since the last print
//                   ({"file", "subject", "text", "width", "height"}: the PNG's size as read
//                   back when the sheet opened)
//   print gallery   one JSON line per image the gallery stored since the last print
//                   ({"album", "name", "width", "height"})
#pragma once

namespace cw {

class ScriptRunner;

void addCaptureCommands(ScriptRunner& runner);

}  // namespace cw
