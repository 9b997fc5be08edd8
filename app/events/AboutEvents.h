#pragma once

namespace brindle {

struct Program;

// "About": a new about box, centred on the screen and shown modally.
void ShowAbout(Program& program);
// The about box's "OK": closes it.
void OnAboutOk(Program& program);
// The about box's "System Info...".
void OnAboutSysInfo(Program& program);

}  // namespace brindle
