// The fuzzer's corpus as regression inputs: every set there loads or is refused with the
// library's error, quickly, and what a loaded control saves loads again. Sets too large to show
// ("refuse-*") are refused; "regress-*" are inputs the fuzzer once failed on.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QWidget>
#include <memory>

#include "Support.h"

#ifdef MASKLIB_CORPUS_DIR

TEST(Corpus, EverySetLoadsOrIsRefusedQuickly) {
    masklib_test::EnsureApp();
    const QDir dir(QStringLiteral(MASKLIB_CORPUS_DIR));
    const QStringList files = dir.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        masklib::Maskette* control =
            masklib::CreateControl(QString::fromLatin1(masklib::kProgId), nullptr);
        const std::unique_ptr<QWidget> widget(control->Widget());
        QElapsedTimer timer;
        timer.start();
        bool refused = false;
        try {
            masklib::LoadControl(*control, bytes);
            (void)control->GetSurface().Render();
            masklib_test::FakeSurface surface;
            masklib::Maskette again(surface);
            const QByteArray saved = masklib::SaveControl(*control).ToBytes();
            EXPECT_NO_THROW(masklib::LoadControl(again, saved)) << "what it saves loads again";
        } catch (const masklib::Error&) {
            refused = true;
        }
        EXPECT_LT(timer.elapsed(), 2000);
        if (name.startsWith(QLatin1String("refuse-"))) {
            EXPECT_TRUE(refused);
        }
    }
}

#endif
