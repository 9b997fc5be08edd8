#include "about/AboutForm.h"

#include <memory>

namespace brindle {

namespace {

// The client area as designed, in twips: the icon and texts above the line, the buttons below.
constexpr double kFormWidth = 3855;
constexpr double kFormHeight = 3195;

}  // namespace

AboutForm::AboutForm() : Form(kAboutFormName) {
    Width = kFormWidth / kTwipsPerPixel;
    Height = kFormHeight / kTwipsPerPixel;
    PlaceTwips(picIcon, 120, 240, 780, 780);
    lblTitle.Caption = "Application Title";
    lblVersion.Caption = "Version";
    // The design sizes the three labels to their texts; here they reach to the line's end so the
    // filled-in texts are never cut, the copyright wrapping above the line.
    PlaceTwips(lblTitle, 1050, 240, 3720 - 1050, 195);
    PlaceTwips(lblVersion, 1050, 720, 3720 - 1050, 195);
    PlaceTwips(lblCopyright, 450, 1200, 3720 - 450, 2400 - 1200);
    Line1 = {120 / kTwipsPerPixel, 2520 / kTwipsPerPixel, 3720 / kTwipsPerPixel,
             2520 / kTwipsPerPixel};
    cmdOK.Caption = "OK";
    PlaceTwips(cmdOK, 240, 2640, 1380, 345);
    cmdOK.Default = true;
    cmdOK.Cancel = true;  // Escape closes the box too
    cmdSysInfo.Caption = "&System Info...";
    PlaceTwips(cmdSysInfo, 2280, 2640, 1365, 345);
}

std::string VersionText() {
    return "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
           std::to_string(kVersionRevision);
}

AboutForm* FindAbout(const Forms& forms) {
    return forms.Find<AboutForm>(kAboutFormName);
}

AboutForm& LoadAbout(Forms& forms) {
    if (FindAbout(forms))
        forms.Unload(kAboutFormName);
    AboutForm& about = forms.Load(std::make_unique<AboutForm>());
    about.Caption = std::string("About ") + kProgramTitle;
    about.lblVersion.Caption = VersionText();
    about.lblTitle.Caption = kProgramTitle;
    about.lblCopyright.Caption = kProgramCopyright;
    return about;
}

}  // namespace brindle
