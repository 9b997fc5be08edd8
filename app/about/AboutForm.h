#pragma once

#include <string>

#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Forms.h"

namespace brindle {

inline constexpr const char* kAboutFormName = "frmAbout";

// The program's own identification, which the about box shows.
inline constexpr const char* kProgramTitle = "Brindle";
inline constexpr int kVersionMajor = 1;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;
inline constexpr const char* kProgramCopyright =
    "Copyright \u00A9 2024 The Brindle authors. All rights reserved.";

// A straight line between two points, in pixels of the window.
struct LineControl {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// frmAbout: the program's icon, title, version and copyright over its background picture, with
// "OK" and "System Info...". Designed in twips, held in pixels.
struct AboutForm : Form {
    AboutForm();

    std::string Caption = "About MyApp";
    Control picIcon;
    LabelControl lblTitle;
    LabelControl lblVersion;
    LabelControl lblCopyright;
    LineControl Line1;
    CommandButtonControl cmdOK;
    CommandButtonControl cmdSysInfo;
};

// "Version 1.0.0" for this release.
std::string VersionText();

// The loaded about box, or null.
AboutForm* FindAbout(const Forms& forms);
// A new about box, loaded hidden with its load steps run: the caption "About " and the title,
// the version, the title and the copyright text. One left loaded from before goes first.
AboutForm& LoadAbout(Forms& forms);

}  // namespace brindle
