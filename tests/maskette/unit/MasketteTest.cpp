/*
 * Tests of the Maskette control run against a FakeSurface, which records each call into a log of
 * strings such as "notify X", "surface X" and "DoEvents". The fixture attaches that surface to the
 * control, and Take drains the log, so each test compares only the calls made by the step under
 * test. Where the tests check an order of log entries, that order is the contract a change must
 * keep: setters, picture sizing, stretch reshaping, InitProperties, ReadProperties and
 * WriteProperties each produce a fixed sequence. Save and load round trips and the relay of
 * surface events to host handlers are checked against the same fake.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Support.h"
#include "masklib/Codes.h"

using namespace masklib;
using masklib_test::FakeSurface;
using Log = std::vector<std::string>;

namespace {

// Members are built in declaration order, so surface must stay declared above control:
// control{surface} binds to it during construction.
class MasketteOnFake : public ::testing::Test {
  protected:
    // EnsureApp runs before Attach, so the application exists before the surface is wired to the
    // control.
    void SetUp() override {
        masklib_test::EnsureApp();
        surface.Attach(control);
    }
    // std::exchange hands back everything logged so far and leaves an empty log, so two calls in a
    // row see disjoint entries.
    Log Take() { return std::exchange(surface.Log, {}); }

    FakeSurface surface;
    Maskette control{surface};
    // A 38 x 40 pixel image; at 15 twips a pixel it becomes 570 x 600 twips, the figures the
    // sizing tests expect.
    const QImage picture38x40 = masklib_test::Quadrants(38, 40);
};

}  // namespace

TEST_F(MasketteOnFake, NewInstanceValues) {
    EXPECT_EQ(control.MaskColor(), 0u);
    EXPECT_FALSE(control.Stretch());
    EXPECT_FALSE(control.Transparent());
    EXPECT_EQ(control.ToolTipText(), "");
    EXPECT_EQ(control.BorderWidth(), 1);
    EXPECT_EQ(control.BorderColor(), 255u);
    EXPECT_EQ(control.BorderStyle(), 0);
    // The default picture is an empty picture with handle 0, not "nothing"; this is why
    // WriteProperties of a fresh instance still writes Picture.
    EXPECT_FALSE(control.Picture().IsNothing());
    EXPECT_EQ(control.Picture().Handle(), 0u);
    EXPECT_FALSE(control.ReshapeBusy());
}

// Setters differ in order: some log "notify" before forwarding to the surface, others forward
// first. ToolTipText, and BorderColor without a picture, only notify.
TEST_F(MasketteOnFake, SettersStoreForwardAndNotifyInOrder) {
    struct Row {
        const char* what;
        std::function<void()> set;
        Log expected;
    };
    const std::vector<Row> rows = {
        {"MaskColor",
         [&] { control.SetMaskColor(0xB9B9B9); },
         {"notify MaskColor", "surface MaskColor"}},
        {"Transparent",
         [&] { control.SetTransparent(true); },
         {"notify Transparent", "surface BackStyle"}},
        {"ToolTipText", [&] { control.SetToolTipText("tip"); }, {"notify ToolTipText"}},
        {"BorderColor, no picture",
         [&] { control.SetBorderColor(0xFF00); },
         {"notify BorderColor"}},
        {"ScaleWidth",
         [&] { control.SetScaleWidth(500); },
         {"surface ScaleWidth", "notify ScaleWidth"}},
        {"FontName", [&] { control.SetFontName("Sans"); }, {"surface FontName", "notify FontName"}},
        {"MousePointer",
         [&] { control.SetMousePointer(99); },
         {"surface MousePointer", "notify MousePointer"}},
        {"Enabled", [&] { control.SetEnabled(false); }, {"surface Enabled", "notify Enabled"}},
    };
    // Draining the log before each row keeps entries from the previous row out of this row's
    // comparison.
    for (const Row& row : rows) {
        Take();
        row.set();
        EXPECT_EQ(Take(), row.expected) << row.what;
    }
    // After the loop, these checks confirm that the forwarded values reached the surface or stayed
    // on the control.
    EXPECT_EQ(surface.MaskColor(), 0xB9B9B9u);
    EXPECT_EQ(surface.ScaleWidth(), 500.0f);
    EXPECT_EQ(control.FontName(), "Sans");
    EXPECT_EQ(control.BorderColor(), 0xFF00u);
}

TEST_F(MasketteOnFake, TransparentMapsToTheBackgroundMode) {
    control.SetTransparent(true);
    // Transparent true maps to background mode 0 and false maps to 1.
    EXPECT_EQ(surface.BackStyle(), 0);
    control.SetTransparent(false);
    EXPECT_EQ(surface.BackStyle(), 1);
}

TEST_F(MasketteOnFake, PictureSizesAnUnstretchedControlToTheNaturalSize) {
    Take();
    control.SetPicture(picture38x40);
    // Setting a picture on an unstretched control forwards picture and mask, then sizes the
    // surface, Width before Height.
    EXPECT_EQ(Take(), (Log{"notify Picture", "surface Picture", "surface MaskPicture",
                           "surface Width", "surface Height"}));
    // 38 px at 2540 HiMetric per 96 px is 1005.4, stored as 1005; 40 px gives 1058.3, stored as
    // 1058.
    EXPECT_EQ(control.Picture().WidthHiMetric(), 1005);
    EXPECT_EQ(control.Picture().HeightHiMetric(), 1058);
    EXPECT_EQ(surface.Width(), 570.0f);
    EXPECT_EQ(surface.Height(), 600.0f);
    // A host resize is undone at once.
    control.HostResize(100, 90);
    // The 100 x 90 request is reverted to the picture's 38 x 40 pixels, and the busy flag is clear
    // again afterwards.
    EXPECT_EQ(surface.PixelWidth(), 38);
    EXPECT_EQ(surface.PixelHeight(), 40);
    EXPECT_FALSE(control.ReshapeBusy());
}

TEST_F(MasketteOnFake, StretchReshapesThroughAnEmptyDisplayAndBack) {
    control.SetPicture(picture38x40);
    const std::uintptr_t source = control.Picture().Handle();
    // A user scale 100 wide is set before stretching, so the effect of the reshape on the scale
    // can be seen.
    control.SetScaleMode(0);
    control.SetScaleWidth(100);
    control.HostResize(48, 20);  // snaps back: not stretched yet
    Take();
    control.SetStretch(true);
    // Stretching passes twice through ScaleMode, MaskPicture and Picture, with DoEvents between
    // the two passes.
    EXPECT_EQ(Take(),
              (Log{"notify Stretch", "surface ScaleMode", "surface MaskPicture", "surface Picture",
                   "DoEvents", "surface ScaleMode", "surface MaskPicture", "surface Picture"}));
    // Twips and back leave a user scale measuring the control in twips.
    EXPECT_EQ(surface.ScaleMode(), 0);
    // 570 is the control's 38 px width in twips, so the user scale now measures twips rather than
    // the 100 set earlier.
    EXPECT_EQ(surface.ScaleWidth(), 570.0f);
    // The control keeps its source picture while the surface shows a different handle, the
    // stretched copy.
    EXPECT_EQ(control.Picture().Handle(), source);
    EXPECT_NE(surface.Picture().Handle(), source);

    control.HostResize(48, 20);
    // Once stretched, a 48 x 20 resize is kept and the displayed image is rebuilt at that size.
    EXPECT_EQ(surface.PixelWidth(), 48);
    EXPECT_EQ(surface.Picture().Image().size(), QSize(48, 20));

    Take();
    control.SetStretch(false);
    const Log log = Take();
    // Only the first three entries are fixed; the resize that follows depends on the sizing path.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Log(log.begin(), log.begin() + 3),
              (Log{"notify Stretch", "notify Picture", "surface Picture"}));
    // Turning stretch off puts the source handle back on the surface and snaps the width back to
    // 38 px.
    EXPECT_EQ(surface.Picture().Handle(), source);
    EXPECT_EQ(surface.PixelWidth(), 38);
}

TEST_F(MasketteOnFake, BorderWidthDoublesTheCanvasLineAndOverflowsAfterStoring) {
    control.SetBorderWidth(3);
    // The canvas line is twice the border width: 3 gives 6.
    EXPECT_EQ(control.CanvasDrawWidth(), 6);
    Take();
    try {
        // With 20000 the canvas line would be 40000; the setter throws Overflow but has already
        // stored the value and notified.
        control.SetBorderWidth(20000);
        ADD_FAILURE() << "no overflow";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ErrorCode::Overflow);
    }
    EXPECT_EQ(control.BorderWidth(), 20000);
    EXPECT_EQ(Take(), Log{"notify BorderWidth"});
    // The canvas keeps its previous line width of 6, and the busy flag does not stay set after the
    // throw.
    EXPECT_EQ(control.CanvasDrawWidth(), 6);
    EXPECT_FALSE(control.ReshapeBusy());
}

TEST_F(MasketteOnFake, InitPropertiesStoresDirectly) {
    control.SetMaskColor(5);
    control.SetTransparent(true);
    control.SetBorderWidth(4);
    Take();
    Font ambient;
    ambient.Name = "Ambient";
    control.SetAmbientFont(ambient);
    // InitProperties resets the stored values on the control and applies the ambient font, but
    // forwards only Font to the surface.
    control.InitProperties();
    EXPECT_EQ(Take(), Log{"surface Font"});
    EXPECT_EQ(control.MaskColor(), 0u);
    EXPECT_FALSE(control.Transparent());
    EXPECT_EQ(control.BorderWidth(), 1);
    EXPECT_EQ(surface.MaskColor(), 5u) << "the surface keeps what it had";
    // BackStyle stays 0 from SetTransparent(true), because the reset does not reach the surface.
    EXPECT_EQ(surface.BackStyle(), 0);
    EXPECT_EQ(control.FontName(), "Ambient");
}

TEST_F(MasketteOnFake, ReadPropertiesOrderAndDefaults) {
    control.SetFontName("Before");
    Take();
    // Every name is missing from an empty set, so each property is read at its default; the log
    // fixes the read order.
    control.ReadProperties(PropertySet());
    EXPECT_EQ(Take(), (Log{"notify MaskColor",    "surface MaskColor",      "notify Picture",
                           "surface Picture",     "surface MaskPicture",    "notify Transparent",
                           "surface BackStyle",   "surface Enabled",        "surface Font",
                           "surface MouseIcon",   "notify MouseIcon",       "surface MousePointer",
                           "surface Appearance",  "surface CurrentX",       "surface CurrentY",
                           "surface ScaleTop",    "surface ScaleWidth",     "surface ScaleMode",
                           "surface ScaleHeight", "surface ScaleLeft",      "surface ForeColor",
                           "surface FontBold",    "surface FontItalic",     "surface FontName",
                           "surface FontSize",    "surface FontStrikethru", "surface DrawMode",
                           "surface DrawStyle",   "surface DrawWidth",      "surface FillColor",
                           "surface FillStyle",   "notify BorderWidth"}));
    EXPECT_EQ(control.FontName(), "MS Sans Serif");
    EXPECT_EQ(control.FontSize(), 8.0f);
    EXPECT_EQ(control.ForeColor(), 0x80000012u);
    EXPECT_EQ(control.DrawMode(), 13);
    EXPECT_EQ(control.FillStyle(), 1);
    EXPECT_EQ(control.Appearance(), 1);
    EXPECT_EQ(control.ScaleHeight(), 1695.0f);
    EXPECT_EQ(control.ScaleMode(), 0) << "ScaleHeight comes after ScaleMode";
    EXPECT_TRUE(control.MouseIcon().IsNothing());
    EXPECT_TRUE(control.Picture().IsNothing());
    // The default Transparent of false reaches the surface as background mode 1.
    EXPECT_EQ(surface.BackStyle(), 1);
    EXPECT_EQ(control.BorderColor(), 255u);
}

TEST_F(MasketteOnFake, ReadPropertiesFindsLowerCaseNamesAndStopsAtTheFirstFailure) {
    PropertySet set;
    set.Add("stretch", Boolean{true});
    set.Add("bordercolor", std::int32_t{0x00FF00});
    set.Add("currentx", 7.0f);
    // The string "abc" under scalemode is the entry that fails, with TypeMismatch; entries after
    // it are never applied.
    set.Add("scalemode", QStringLiteral("abc"));
    set.Add("drawwidth", std::int16_t{9});
    // DrawWidth is set to 3 beforehand, so an applied drawwidth of 9 would show.
    control.SetDrawWidth(3);
    try {
        control.ReadProperties(set);
        ADD_FAILURE() << "accepted a ScaleMode of \"abc\"";
    } catch (const Error& e) {
        EXPECT_EQ(e.Code(), ErrorCode::TypeMismatch);
        EXPECT_NE(std::string(e.what()).find("ScaleMode"), std::string::npos) << e.what();
    }
    // Stretch and CurrentX come before ScaleMode in the read order, so their lower-case entries
    // are applied before the failure.
    EXPECT_TRUE(control.Stretch());
    EXPECT_EQ(control.CurrentX(), 7.0f);
    EXPECT_EQ(control.DrawWidth(), 3);
    EXPECT_EQ(control.BorderColor(), 255u) << "BorderColor comes after the failure";
}

TEST_F(MasketteOnFake, WritePropertiesOfANewInstanceKeepsOnlyWhatDiffers) {
    // InitProperties first, so every property starts at its default and only the differences
    // listed below are written.
    control.InitProperties();
    PropertySet set;
    control.WriteProperties(set);
    std::vector<QString> names;
    for (const auto& e : set.Entries()) {
        names.push_back(e.Name);
    }
    // The empty picture is no "nothing"; FontName and FontSize have write defaults "" and 0.
    EXPECT_EQ(names, (std::vector<QString>{"Picture", "FontName", "FontSize"}));
}

TEST_F(MasketteOnFake, WritePropertiesOrderAndTypes) {
    // Every property is moved off its default so that each one is written and its place and value
    // type can be checked.
    control.SetMaskColor(1);
    control.SetPicture(picture38x40);
    control.SetStretch(true);
    control.SetEnabled(false);
    Font f;
    f.Name = "Other";
    control.SetFont(f);
    control.SetMouseIcon(Picture::FromCursor(masklib_test::Solid(8, 8, 0xFF000000), {1, 1}));
    control.SetMousePointer(99);
    control.SetToolTipText("t");
    control.SetTransparent(true);
    control.SetAppearance(0);
    control.SetCurrentX(1);
    control.SetCurrentY(2);
    control.SetForeColor(7);
    control.SetFontBold(true);
    control.SetFontItalic(true);
    control.SetFontSize(12);
    control.SetFontStrikethru(true);
    control.SetDrawMode(7);
    control.SetDrawStyle(2);
    control.SetDrawWidth(3);
    control.SetFillColor(9);
    control.SetFillStyle(0);
    control.SetBorderWidth(2);
    control.SetBorderColor(10);
    control.SetBorderStyle(1);
    // (a stretched reshape puts the scale's origin back at 0, 0)
    control.SetScaleTop(3);
    control.SetScaleWidth(4);
    control.SetScaleHeight(5);
    control.SetScaleLeft(6);
    PropertySet set;
    control.WriteProperties(set);
    using T = ValueType;
    const std::vector<std::pair<QString, ValueType>> expected = {
        {"MaskColor", T::Int32},
        {"Picture", T::Object},
        {"Stretch", T::Boolean},
        {"Enabled", T::Boolean},
        {"Font", T::Object},
        {"MouseIcon", T::Object},
        {"MousePointer", T::Int16},
        {"ToolTipText", T::String},
        {"Transparent", T::Boolean},
        {"Appearance", T::Int16},
        {"CurrentX", T::Float},
        {"CurrentY", T::Float},
        {"ScaleTop", T::Float},
        {"ScaleWidth", T::Float},
        {"ScaleMode", T::Int16},
        {"ScaleHeight", T::Float},
        {"ScaleLeft", T::Float},
        {"ForeColor", T::Int32},
        {"FontBold", T::Boolean},
        {"FontItalic", T::Boolean},
        {"FontName", T::String},
        {"FontSize", T::Float},
        {"FontStrikethru", T::Boolean},
        {"DrawMode", T::Int16},
        {"DrawStyle", T::Int16},
        {"DrawWidth", T::Int16},
        {"FillColor", T::Int32},
        {"FillStyle", T::Int16},
        {"BorderWidth", T::Int16},
        {"BorderColor", T::Int32},
        {"BorderStyle", T::Int32},
    };
    std::vector<std::pair<QString, ValueType>> written;
    for (const auto& e : set.Entries()) {
        // TypeOf reports the type each value was stored with, for comparison against the expected
        // list.
        written.emplace_back(e.Name, TypeOf(e.Val));
    }
    EXPECT_EQ(written, expected);
    // The source picture, not the stretched copy.
    EXPECT_TRUE(ToPicture(set.Entries()[1].Val).SameAs(control.Picture()));
}

TEST_F(MasketteOnFake, SaveAndLoadRoundTrip) {
    control.InitProperties();
    control.SetScaleMode(0);  // as the shipped instances: a user scale survives the trip
    // The resize is kept here because no picture is set yet; the loaded control must reach the
    // same 24 x 26 pixels.
    control.HostResize(24, 26);
    control.SetStretch(true);
    control.SetMaskColor(0xBDBDBD);
    control.SetPicture(picture38x40);
    control.SetTransparent(true);
    control.SetMouseIcon(Picture::FromCursor(masklib_test::Solid(16, 16, 0xFF00FF00), {2, 3}));
    control.SetToolTipText("Today");
    control.SetBorderStyle(1);
    control.SetBorderColor(0x0000FF);
    const QByteArray saved = SaveControl(control).ToBytes();

    FakeSurface other;
    Maskette loaded(other);
    LoadControl(loaded, saved);
    EXPECT_EQ(other.PixelWidth(), 24);
    EXPECT_EQ(other.PixelHeight(), 26);
    EXPECT_TRUE(loaded.Stretch());
    EXPECT_TRUE(loaded.Picture().SameAs(control.Picture()));
    EXPECT_EQ(loaded.MouseIcon().HotSpot(), QPoint(2, 3));
    EXPECT_EQ(loaded.ToolTipText(), "Today");
    // Saving the loaded control must reproduce the first save byte for byte.
    EXPECT_EQ(SaveControl(loaded).ToBytes(), saved);
}

TEST_F(MasketteOnFake, AnEmptyControlKeepsAScaleItsSavedSetCanLoad) {
    // ScaleWidth and ScaleHeight cannot be set to 0; a control sized to nothing in a unit scale
    // keeps the extents it had, so that what it saves loads again.
    for (const QSize size : {QSize(0, 20), QSize(20, 0), QSize(0, 0)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        FakeSurface surface;
        Maskette control(surface);
        // A unit scale in pixels, so that a zero-sized control would otherwise have a zero extent.
        control.SetScaleMode(kPixels);
        control.HostResize(size.width(), size.height());
        // Even at width or height 0 the scale extents stay nonzero, because ScaleWidth and
        // ScaleHeight cannot be loaded back as 0.
        EXPECT_NE(control.ScaleWidth(), 0.0f);
        EXPECT_NE(control.ScaleHeight(), 0.0f);
        FakeSurface other;
        Maskette loaded(other);
        EXPECT_NO_THROW(LoadControl(loaded, SaveControl(control)));
        EXPECT_EQ(other.PixelWidth(), size.width());
        EXPECT_EQ(other.PixelHeight(), size.height());
    }
}

// The surface's events reach the host's handlers as they are when the event comes, arguments in
// order and by reference both ways; an event without a host handler is dropped; a released
// control leaves its surface without handlers.
TEST_F(MasketteOnFake, SurfaceEventsReachTheHostByReference) {
    Log got;
    std::int16_t button = kRightButton;
    std::int16_t shift = kShiftMask;
    float x = 1.5f;
    float y = 2.5f;
    // No host handler is set yet, so this event is dropped and leaves nothing in got.
    surface.Events.MouseDown(button, shift, x, y);  // no host handler yet
    // The handler writes through its references: b and hy change the caller's button and y.
    control.Events.MouseDown = [&](std::int16_t& b, std::int16_t& s, float& hx, float& hy) {
        got.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(hx) + " " + std::to_string(hy));
        b = kLeftButton;
        hy = 9;
    };
    control.Events.KeyPress = [&](std::int16_t& ascii) {
        got.push_back("KeyPress " + std::to_string(ascii));
        ascii = 0;
    };
    control.Events.DblClick = [&] { got.push_back("DblClick"); };
    surface.Events.MouseDown(button, shift, x, y);
    std::int16_t ascii = 'a';
    surface.Events.KeyPress(ascii);
    surface.Events.DblClick();
    // The first MouseDown, fired without a handler, is missing here; the values 2 and 1 are
    // kRightButton and kShiftMask as passed.
    EXPECT_EQ(got, (Log{"MouseDown 2 1 1.500000 2.500000", "KeyPress 97", "DblClick"}));
    EXPECT_EQ(button, kLeftButton);
    EXPECT_EQ(y, 9.0f);
    EXPECT_EQ(ascii, 0);

    FakeSurface other;
    auto released = std::make_unique<Maskette>(other);
    // Constructing a control installs handlers on its surface, and destroying it clears them all.
    EXPECT_TRUE(other.Events.Click && other.Events.Resize);
    released.reset();
    EXPECT_FALSE(other.Events.Click || other.Events.Resize || other.Events.MouseUp);
}
