/*
 * Checks the debug switch and the dump writers. IsDebugRun looks only at the first argument after
 * the program name and rereads what setCommandLine set on every call. writeTextDump writes lines
 * in Windows-1250 with a CRLF after each; writeRawDump writes bytes unchanged. Both replace any
 * existing file and return std::nullopt on success, or a DumpFailure giving the stage, the
 * absolute native path and a reason. The files live in the DumpTest fixture's QTemporaryDir and
 * are removed with it.
 */
#include "net/debugrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace nimbora;

struct SwitchCase {
    QStringList arguments;
    bool on;
};

TEST(IsDebugRun, FirstArgumentOnlyAnyLetterCase)
{
    // The switch is on only when '--debug', in any letter case, is the whole second argument. A
    // leading blank, an '=value', a single dash or a later position all leave it off, and an empty
    // argument list is off rather than an error.
    const SwitchCase cases[] = {
        {{"nimbora", "--debug"}, true},
        {{"nimbora", "--DEBUG"}, true},
        {{"nimbora", "--DeBuG", "x"}, true},
        {{"nimbora"}, false},
        {{}, false},
        {{"nimbora", "x", "--debug"}, false},
        {{"nimbora", "-debug"}, false},
        {{"nimbora", "--debug=1"}, false},
        {{"nimbora", " --debug"}, false},
        {{"nimbora", ""}, false},
    };
    for (const auto &c : cases) {
        setCommandLine(c.arguments);
        EXPECT_EQ(IsDebugRun(), c.on) << c.arguments.join(' ').toStdString();
    }
    // Decided afresh at every call.
    setCommandLine({"nimbora", "--debug"});
    EXPECT_TRUE(IsDebugRun());
    setCommandLine({"nimbora"});
    EXPECT_FALSE(IsDebugRun());
}

class DumpTest : public ::testing::Test {
protected:
    // Reads a file from the fixture's temporary directory; a failed open is recorded as a test
    // failure.
    QByteArray bytesOf(const QString &name)
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    QTemporaryDir dir;
};

// A character the code page lacks comes out as '?'. Every line, even an empty one or one already
// ending in CRLF, gets its own CRLF, so four lines give four line ends after their text.
TEST_F(DumpTest, TextDumpIsWindows1250WithCrLf)
{
    const QString name = dir.filePath("_debug_nimbora_2.txt");
    EXPECT_EQ(
        writeTextDump(name, {"=== URL ===", QString::fromUtf8("http://h/?varos=Balatonfűzfo Ő ☃"), "", "a\r\nb\r\n"}),
        std::nullopt);
    EXPECT_EQ(bytesOf("_debug_nimbora_2.txt"),
              QByteArray("=== URL ===\r\nhttp://h/?varos=Balatonf\xFBzfo \xD5 ?\r\n\r\na\r\nb\r\n\r\n"));
    // Writing again replaces, never appends.
    EXPECT_EQ(writeTextDump(name, {}), std::nullopt);
    EXPECT_EQ(bytesOf("_debug_nimbora_2.txt"), QByteArray());
}

// All 256 byte values come back unchanged, so no text conversion or line-end change happens. A
// shorter second write leaves only 'x', so the file is truncated rather than overwritten in place.
TEST_F(DumpTest, RawDumpHoldsTheBytesExactly)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    EXPECT_EQ(writeRawDump(dir.filePath("_debug_nimbora_1.txt"), bytes), std::nullopt);
    EXPECT_EQ(bytesOf("_debug_nimbora_1.txt"), bytes);
    EXPECT_EQ(writeRawDump(dir.filePath("_debug_nimbora_1.txt"), "x"), std::nullopt);
    EXPECT_EQ(bytesOf("_debug_nimbora_1.txt"), "x");
}

// A relative name resolves against the current directory at call time. The directory is restored
// before the checks, so a failed expectation cannot leave the process elsewhere.
TEST_F(DumpTest, RelativeNameLandsInWorkingDirectory)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const auto failed = writeTextDump("_debug_nap_hold_2_.txt", {"x"});
    QDir::setCurrent(previous);
    EXPECT_EQ(failed, std::nullopt);
    EXPECT_EQ(bytesOf("_debug_nap_hold_2_.txt"), "x\r\n");
}

// Both cases fail at the Create stage, and the reported file is the absolute path with native
// separators. The raw writer fails on the same names.
TEST_F(DumpTest, UnwritablePlaceFailsNamingTheFile)
{
    // A directory that is not there cannot take a file, whoever runs this.
    const QString missing = dir.filePath("no-such-dir/_debug_nimbora_2.txt");
    // A directory in place of the file cannot be opened for writing either.
    ASSERT_TRUE(QDir(dir.path()).mkdir("_debug_nimbora_1.txt"));
    const QString occupied = dir.filePath("_debug_nimbora_1.txt");
    const QString cases[] = {missing, occupied};
    for (const QString &name : cases) {
        const auto failed = writeTextDump(name, {"x"});
        ASSERT_TRUE(failed.has_value()) << "no failure for " << name.toStdString();
        EXPECT_EQ(failed->stage, DumpFailure::Stage::Create);
        EXPECT_EQ(failed->file, QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath()));
        EXPECT_FALSE(failed->reason.isEmpty());
        EXPECT_TRUE(writeRawDump(name, "x").has_value());
    }
}

TEST_F(DumpTest, ReadOnlyDirectoryFails)
{
    // The owner-write bit does not bind root, so the check could not hold there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(writeTextDump(dir.filePath("_debug_nimbora_2.txt"), {"x"}).has_value());
    // Write permission is restored at the end so that QTemporaryDir can delete the directory.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A dump name planted as a symbolic link (to a file that exists or to none)
// is refused like a place that cannot take the file: the report names it,
// and neither the linked file nor a new one at the link's target is written.
TEST_F(DumpTest, SymbolicLinkInPlaceOfTheDumpIsRefused)
{
    const QString victim = dir.filePath("victim.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    const QString dangling = dir.filePath("created-through-link.txt");
    struct Case {
        const char *label;
        QString target;
    };
    const Case cases[] = {{"link to an existing file", victim}, {"dangling link", dangling}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The same link name serves both cases; it is removed first so QFile::link can create it
        // afresh.
        const QString link = dir.filePath("_debug_nimbora_1.txt");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.target, link));
        const auto failed = writeRawDump(link, "feed body");
        ASSERT_TRUE(failed.has_value());
        EXPECT_EQ(failed->stage, DumpFailure::Stage::Create);
        EXPECT_TRUE(failed->file.endsWith(QStringLiteral("_debug_nimbora_1.txt"))) << failed->file.toStdString();
        EXPECT_TRUE(writeTextDump(link, {"x"}).has_value());
        // The link stays a link, so the writers neither follow it nor replace it.
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << "the link itself is left alone";
    }
    EXPECT_EQ(bytesOf("victim.txt"), "keep me");
    EXPECT_FALSE(QFileInfo::exists(dangling));
}
