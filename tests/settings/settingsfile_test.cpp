// Settings files as users and other programs leave them, read and saved by
// the store, with QSettings(IniFormat) as the judge of what the file says.
// QSettings answers a path it has read before from memory, so every reading
// gets a file name never used before.
#include "common/errors.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nimbora;

namespace {

using Values = QList<QPair<QString, QString>>;

// Returns an empty array when the file cannot be opened. A missing file, an unreadable file and an
// empty file therefore all read the same. Item8 gives the file back its rights before reading it
// for that reason.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the parent folders first, so a path under Kordex or dotfiles works in a fresh temporary
// directory. Truncate makes the file hold exactly these bytes, even where a longer file stood. It
// returns void because ASSERT_* can only be used in functions returning void.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Matches case-insensitively against every name in settingsNames(), so a key spelled "VAROS"
// counts as owned just as "varos" does.
bool isOwned(const QString &key)
{
    const QStringList names = settingsNames();
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString &n) { return n.compare(key, Qt::CaseInsensitive) == 0; });
}

// A value as QSettings gives it, comparable and printable.
QString shown(const QVariant &v)
{
    // Prefixes the QVariant type name, for example "QString:Eger". A string list is joined with
    // '|', so an unquoted "a,b" that QSettings reads as a list shows as "QStringList:a|b" and does
    // not look like the string "a,b".
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':')
         + (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char('|')) : v.toString());
}

// Holds two temporary folders. One is for the store's file and any copies it keeps beside it. The
// other is for files that only QSettings reads, so those never show up in backups().
class SettingsFileTest : public ::testing::Test {
protected:
    // A file name no QSettings of this run has read.
    QString freshPath()
    {
        // Being a static local, the counter is shared by every fixture instance of the run. Names
        // keep rising (judge1.conf, judge2.conf, ...) even though each test gets a new scratch
        // folder.
        static int counter = 0;
        return scratch.filePath(QStringLiteral("judge%1.conf").arg(++counter));
    }

    // What QSettings reads from the bytes: every key, or only those the
    // widget does not own, with their values.
    QMap<QString, QString> judge(const QByteArray &bytes, bool othersOnly = false, QSettings::Status *status = nullptr)
    {
        // Each call writes to a new name, because QSettings would otherwise answer from what it
        // read at that path earlier.
        const QString path = freshPath();
        writeBytes(path, bytes);
        QMap<QString, QString> keys;
        // The file is read by this object only. The status taken below reflects that reading.
        QSettings settings(path, QSettings::IniFormat);
        for (const QString &key : settings.allKeys()) {
            // A key read under a section line with no name ("/name") cannot
            // be asked for: QSettings would answer for "name".
            const bool askable = !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
                              && !key.contains(QLatin1String("//"));
            // With othersOnly, any key holding '/' (one under a named section other than General)
            // is kept even when its last part matches an owned name. Top-level keys are kept only
            // when no owned name matches them.
            if (!othersOnly || key.contains(QLatin1Char('/')) || !isOwned(key))
                keys.insert(key, askable ? shown(settings.value(key)) : QStringLiteral("(present)"));
        }
        // Read after allKeys(), so it covers the whole file.
        if (status)
            *status = settings.status();
        return keys;
    }

    // What QSettings alone writes when it saves these values into a file
    // holding the bytes.
    QByteArray plainSave(const QByteArray &bytes, const Values &values)
    {
        // Gives the reference output that the store's own save must match byte for byte.
        const QString path = freshPath();
        writeBytes(path, bytes);
        {
            // QSettings writes the file when it is destroyed at the end of this block, which is
            // why readBytes comes after the block.
            QSettings settings(path, QSettings::IniFormat);
            for (const auto &[name, text] : values)
                settings.setValue(name, text);
        }
        return readBytes(path);
    }

    // The file the store under test reads and writes. writeBytes creates its Kordex folder on
    // first use.
    QString path() const { return dir.filePath(QStringLiteral("Kordex/Nimbora2.conf")); }
    QString folder() const { return dir.filePath(QStringLiteral("Kordex")); }
    // Lists only non-hidden files named Nimbora2.conf.bak followed by anything. Tests count these
    // to see whether the store kept a copy.
    QStringList backups() const
    {
        return QDir(folder()).entryList({QStringLiteral("Nimbora2.conf.bak*")}, QDir::Files);
    }

    // The eleven in save order, as a start would save them again.
    static Values eleven(int startCount = 1)
    {
        // The texts are matched to settingsNames() by position. The fifth is the start count. The
        // loop below indexes this array for every name, so settingsNames() must have no more than
        // these eleven entries.
        const QString texts[] = {QStringLiteral("100"),
                                 QStringLiteral("50"),
                                 QStringLiteral("160"),
                                 QStringLiteral("Eger"),
                                 QString::number(startCount),
                                 QStringLiteral("1"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QStringLiteral("false")};
        Values values;
        // Keeps save order, so the same list always makes the same file when saved twice.
        for (qsizetype i = 0; i < settingsNames().size(); ++i)
            values.append({settingsNames().at(i), texts[i]});
        return values;
    }

    // Cleared with the fixture, together with any links, copies and files a row made inside it.
    QTemporaryDir dir;
    // Kept apart from dir so judge files never match the backup patterns.
    QTemporaryDir scratch;
};

// ---------------------------------------------------------------------------
// Read exactly as QSettings reads it.

struct ReadCase {
    // Used as the test name suffix and as the printed parameter.
    const char *name;
    // The file exactly as written to disk, including marks and NUL bytes.
    QByteArray bytes;
    // Expected without the type prefix. nullopt means QSettings reports no varos key at all.
    std::optional<QString> varos; // what the widget finds
    // What SettingsStore::problem() must report after open(). Damaged must line up with QSettings'
    // FormatError.
    SettingsStore::Problem problem;
};

// Lets gtest print the case name instead of dumping the raw bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class ReadAsQSettingsTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> { };

// Writes count sections [s0], [s1], ... each with one key k, after a top-level varos. A second
// [s7] follows at the end, so a large file also has a section that comes again. With 3000, that is
// 3001 section lines.
QByteArray manySections(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + '\n';
    return "varos=Eger\n" + bytes + "[s7]\nk=again\n";
}

// The widget finds what QSettings finds, the file is called damaged where
// QSettings reports a format error (also for a byte-order mark alone before
// a section line, which costs nothing but a copy), and a save keeps every
// other key as QSettings keeps it.
TEST_P(ReadAsQSettingsTest, StoreReadsAndKeepsWhatQSettingsReads)
{
    // Three QSettings readings of the same bytes, each through judge and so each from a new file.
    const ReadCase &c = GetParam();
    QSettings::Status status = QSettings::NoError;
    // This first reading is only for the status. Its keys are thrown away.
    judge(c.bytes, false, &status);
    // Damaged must be reported exactly when QSettings reports a format error, no more and no less.
    EXPECT_EQ(status == QSettings::FormatError, c.problem == SettingsStore::Problem::Damaged);
    const QMap<QString, QString> all = judge(c.bytes);
    const QString judged = all.value(QStringLiteral("varos"));
    // An absent varos makes QMap::value return an empty string, which matches the nullopt rows.
    EXPECT_EQ(c.varos ? QStringLiteral("QString:") + *c.varos : QString(), judged) << "QSettings agrees";

    // Only now do the bytes go into the store's own path, so the store and QSettings start from
    // identical files.
    writeBytes(path(), c.bytes);
    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.problem(), c.problem);
    EXPECT_EQ(store.value(QStringLiteral("varos")), c.varos);
    // A copy beside the file must exist exactly when open() found a problem, and before any save.
    EXPECT_EQ(backups().isEmpty(), c.problem == SettingsStore::Problem::None);

    // The store's save must give the same bytes QSettings gives when it saves eleven() over the
    // original file, not just an equivalent file.
    ASSERT_TRUE(store.save(eleven()));
    // The file is the one QSettings itself writes for the same save, also
    // for the keys it cannot be asked for, and also where it keeps less
    // than it read (keys under a section line with no name).
    const QByteArray saved = readBytes(path());
    const QByteArray plain = plainSave(c.bytes, eleven());
    EXPECT_EQ(saved, plain);
    // Compares through QSettings as well, so a failing byte comparison shows which other keys
    // differ.
    EXPECT_EQ(judge(saved, true), judge(plain, true));
    // After the save, the store's own view must follow what it wrote.
    EXPECT_EQ(store.value(QStringLiteral("varos")), QStringLiteral("Eger"));
}

// Each row names the bytes, the varos QSettings finds and the problem expected. The lambda turns
// each row's name into its test name.
INSTANTIATE_TEST_SUITE_P(Cases, ReadAsQSettingsTest,
                         ::testing::Values(ReadCase{"ManySectionHeaders", manySections(3000), QStringLiteral("Eger"),
                                                    SettingsStore::Problem::None},
                                           ReadCase{"StringFormByHand",
                                                    "[General]\nvaros=@String(P\xC3\xA9"
                                                    "cs)\nExtra=@String(x)\n",
                                                    QStringLiteral("Pécs"), SettingsStore::Problem::None},
                                           ReadCase{"StringFormWithNul", "[General]\nvaros=@String(a\\0\\x62)\n",
                                                    QString::fromUtf8("a\0b", 3), SettingsStore::Problem::None},
                                           ReadCase{"EmptySectionName",
                                                    "[General]\nvaros=Szeged\n[]\nvaros=Wrong\nfavorite1=Wrong\n",
                                                    QStringLiteral("Szeged"), SettingsStore::Problem::None},
                                           ReadCase{"BlankSectionName", "varos=Szeged\n[ ]\nvaros=Wrong\n",
                                                    QStringLiteral("Szeged"), SettingsStore::Problem::None},
                                           ReadCase{"MarkAsSectionName", "varos=Szeged\n[\xEF\xBB\xBF]\nvaros=Wrong\n",
                                                    QStringLiteral("Szeged"), SettingsStore::Problem::None},
                                           ReadCase{"UnclosedEmptySectionName", "varos=Szeged\n[\nvaros=Wrong\n",
                                                    QStringLiteral("Szeged"), SettingsStore::Problem::Damaged},
                                           ReadCase{"ByteOrderMark",
                                                    "\xEF\xBB\xBF[General]\nvaros=P\xC3\xA9"
                                                    "cs\nExtra=keep me\n\n[Other]\nx=1\n",
                                                    QStringLiteral("Pécs"), SettingsStore::Problem::Damaged},
                                           ReadCase{"ByteOrderMarkThenBlanks",
                                                    "\xEF\xBB\xBF varos=P\xC3\xA9"
                                                    "cs\n",
                                                    std::nullopt, SettingsStore::Problem::None}),
                         [](const auto &info) { return std::string(info.param.name); });

// Files QSettings reads without an error are never called damaged.
TEST_F(SettingsFileTest, FilesQSettingsReadsWithoutErrorAreNotDamaged)
{
    // The NUL row gives its length, since a string literal would stop at the NUL.
    const std::pair<const char *, QByteArray> cases[] = {
        {"NUL in a value", QByteArray(")=\0,", 4)},
        {"not UTF-8", "[General]\nvaros=P\xE9"
                      "cs\n"},
        {"byte-order mark", "\xEF\xBB\xBFvaros=P\xC3\xA9"
                            "cs\n[Other]\nx=1\n"},
        {"comment", "; mine\n[General]\nvaros=Eger\n"},
    };
    // Every row reuses the same store path and folder. A copy left by an earlier row would also
    // fail the backup check of every later one.
    for (const auto &[label, bytes] : cases) {
        SCOPED_TRACE(label);
        // Starts at FormatError, so NoError proves judge really wrote the status.
        QSettings::Status status = QSettings::FormatError;
        judge(bytes, false, &status);
        ASSERT_EQ(status, QSettings::NoError) << label;
        writeBytes(path(), bytes);
        SettingsStore store(path());
        ASSERT_TRUE(store.open());
        EXPECT_EQ(store.problem(), SettingsStore::Problem::None);
        EXPECT_TRUE(backups().isEmpty());
    }
}

// ---------------------------------------------------------------------------
// Nothing of the user's or of other programs' is lost, and every problem is
// said. One row per fault found by hand.

class KeepTest;

// A row is a name and a check run on the live fixture, so each fault found by hand can set up its
// own files and calls.
struct KeepCase {
    const char *name;
    // Takes KeepTest by reference, which is why KeepTest is declared ahead of this struct.
    std::function<void(KeepTest &)> check;
};

void PrintTo(const KeepCase &c, std::ostream *os) { *os << c.name; }

// The using-declarations make the fixture's protected helpers public, because the row lambdas are
// not members and must reach them through the reference.
class KeepTest : public SettingsFileTest, public ::testing::WithParamInterface<KeepCase> {
public:
    using SettingsFileTest::backups;
    using SettingsFileTest::eleven;
    using SettingsFileTest::folder;
    using SettingsFileTest::judge;
    using SettingsFileTest::path;
    // Exposes the temporary root, for files and links placed outside the Kordex folder.
    QTemporaryDir &base() { return dir; }

    // What a start saves of what it loaded: the start counted once more.
    static SavedSettings toSave(const LoadedSettings &loaded)
    {
        // A missing window position is saved as 0. The count goes through nextStartCount, which
        // Item7 shows stops at INT_MAX instead of wrapping.
        SavedSettings values;
        values.windowLeft = loaded.windowLeft.value_or(0);
        values.windowTop = loaded.windowTop.value_or(0);
        values.varos = loaded.varos;
        values.startCount = nextStartCount(loaded.startCount);
        values.transparency = loaded.transparency;
        values.theme = loaded.theme;
        values.favorites = loaded.favorites;
        return values;
    }

    // A start of the widget: load, count the start, save what it loaded;
    // with notice, what the save said it left out.
    LoadedSettings start(bool *saved = nullptr, QString *notice = nullptr, const QString &file = QString())
    {
        // An empty file argument means the fixture's own path. Finding2 and Finding4 pass a path
        // that goes through links.
        SettingsStore store(file.isEmpty() ? path() : file);
        const LoadedSettings loaded = loadSettings(store);
        // Load and save use the same store object, so the save can use whatever the load learned
        // about the file.
        const bool ok = saveSettings(store, toSave(loaded));
        if (saved)
            *saved = ok;
        // The notice is read after the save, since it reports what that save left out or kept
        // beside.
        if (notice)
            *notice = saveNotice(store);
        return loaded;
    }

    // Two starts keep every other key as QSettings reads it, and a second
    // save writes the same file as the first.
    void keepsOthers(const QByteArray &bytes)
    {
        // The reference is QSettings' view of the other keys in the untouched bytes, taken before
        // the store ever sees the file.
        const QMap<QString, QString> before = judge(bytes, true);
        writeBytes(path(), bytes);
        // A whole start: load, count, save.
        start();
        const QByteArray first = readBytes(path());
        EXPECT_EQ(judge(first, true), before) << first.toStdString();
        // A new store opening the file the first start wrote, so the next two saves start from the
        // store's own output.
        SettingsStore store(path());
        ASSERT_TRUE(store.open());
        Values values = eleven();
        ASSERT_TRUE(store.save(values));
        const QByteArray second = readBytes(path());
        ASSERT_TRUE(store.save(values));
        // Two identical saves in a row must leave identical bytes. Any kept fragment or added
        // blank line would show here.
        EXPECT_EQ(readBytes(path()), second) << "a save does not grow the file";
        EXPECT_EQ(judge(second, true), before);
    }
};

// Runs the row's own check on this fixture.
TEST_P(KeepTest, Row) { GetParam().check(*this); }

// QSettings sees its own format error in an unclosed section line only.
const QByteArray damagedWithBadValue = "[General]\nwindow_left=abc\nsome garbage\n[Other\nx=1\n";

// 16 MiB of "a=b" lines, the varos value last.
QByteArray largeFile()
{
    // Reserving the full size avoids reallocating a 16 MiB array while it grows four bytes at a
    // time.
    QByteArray bytes;
    bytes.reserve(16 * 1024 * 1024);
    // 16 MiB minus 32 is 16777184, a multiple of four. The loop therefore stops at exactly 4194296
    // lines, and varos brings the file to 16777195 bytes.
    while (bytes.size() < 16 * 1024 * 1024 - 32)
        bytes += "a=b\n";
    return bytes + "varos=Eger\n";
}

long peakKilobytes()
{
    // ru_maxrss is a peak that only rises. The difference between two readings therefore shows
    // only growth past the earlier peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bytes this process has read from files so far.
qint64 bytesRead()
{
    // Linux only. Without /proc this returns -1, which Finding8 refuses to use.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // rchar counts every byte passed to read calls, including those served from the page cache, so
    // it measures what the store asked for.
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.sliced(6).trimmed().toLongLong();
    }
    return -1;
}

// The folder's names of kept copies.
QStringList backupsIn(const QString &folder)
{
    // Wider than backups(): any name with .bak, hidden files included, so a copy under any name in
    // that folder is found.
    return QDir(folder).entryList({QStringLiteral("*.bak*")}, QDir::Files | QDir::Hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Items, KeepTest,
    ::testing::Values(
        KeepCase{"Item1_OpenQuoteSwallowsNothing",
                 [](KeepTest &t) {
                     // An unclosed quote must not swallow the following lines or the section that
                     // came before.
                     t.keepsOthers(
                         "[Other Program]\nkey=important\n[General]\nvaros=Szeged\nnote=\"a hand-typed note\n");
                 }},
        KeepCase{"Item1_OpenQuoteAtTheEndWithoutLineEnd",
                 [](KeepTest &t) { t.keepsOthers("[Other]\nkey=important\n[General]\nvaros=Szeged\nnote=\"open"); }},
        KeepCase{"Item1_OpenQuoteInASectionThatComesAgain",
                 [](KeepTest &t) { t.keepsOthers("[A]\nx=\"open\n[B]\ny=1\n[A]\nz=2\n"); }},
        KeepCase{"Item1_QuoteInASectionName",
                 [](KeepTest &t) { t.keepsOthers("[General]\nvaros=Szeged\n[a\"b]\nkey=1\n[c]\ny=2\n"); }},
        KeepCase{"Item1_BackslashBeforeTwoCarriageReturns",
                 [](KeepTest &t) { t.keepsOthers("[General]\nvaros=Szeged\nx=a\\\r\r[Other]\ny=1\n"); }},
        KeepCase{"Item2_EveryLoadMessageInOneReport",
                 [](KeepTest &t) {
                     // Writes the file with two faults before the store opens it.
                     writeBytes(t.path(), damagedWithBadValue);
                     SettingsStore store(t.path());
                     const LoadedSettings loaded = loadSettings(store);
                     ASSERT_EQ(loaded.errors.size(), 2);
                     // The report must carry every message, the damage word and the bad value
                     // quoted as name and text.
                     const QString report = loadReport(loaded);
                     for (const QString &message : loaded.errors)
                         EXPECT_TRUE(report.contains(message)) << report.toStdString();
                     EXPECT_TRUE(report.contains(QStringLiteral("sérült")));
                     EXPECT_TRUE(report.contains(QStringLiteral("window_left = 'abc'")));
                 }},
        KeepCase{"Item3_LargeFileCostsLittleMemory",
                 [](KeepTest &t) {
                     // Written before the fork, so the child only opens an existing file.
                     writeBytes(t.path(), largeFile());
                     // Measured in a child, whose peak is its own.
                     int result[2];
                     // The child's measurement comes back through this pipe, as one long.
                     ASSERT_EQ(pipe(result), 0);
                     const pid_t pid = fork();
                     ASSERT_NE(pid, -1);
                     // The child ends with _exit, so no gtest output or exit handlers run twice.
                     if (pid == 0) {
                         const long before = peakKilobytes();
                         SettingsStore store(t.path());
                         // Too large to be read at all: the defaults stay.
                         const bool ok = !store.open() && store.problem() == SettingsStore::Problem::TooLarge
                                      && store.value(QStringLiteral("varos")) == std::nullopt;
                         const long grown = ok ? peakKilobytes() - before : -1;
                         _exit(write(result[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
                     }
                     long grown = -1;
                     // Read before waitpid. This read also blocks until the child has written its
                     // result.
                     ASSERT_EQ(read(result[0], &grown, sizeof grown), ssize_t(sizeof grown));
                     int status = 0;
                     ASSERT_EQ(waitpid(pid, &status, 0), pid);
                     close(result[0]);
                     close(result[1]);
                     ASSERT_GE(grown, 0) << "the large file was read";
                     // 4096 KiB is a quarter of the 16 MiB file, so reading the whole file into
                     // memory would fail this check.
                     EXPECT_LT(grown, 4 * 1024) << grown << " KiB";
                 }},
        KeepCase{"Item4_ChainOfLinksWrittenAtItsEnd",
                 [](KeepTest &t) {
                     // A chain of two links, where the first link the store meets is absolute and
                     // the second is relative.
                     const QString real = t.base().filePath(QStringLiteral("real.conf"));
                     const QString middle = t.base().filePath(QStringLiteral("link2.conf"));
                     writeBytes(real, "[General]\nvaros=Eger\n[Other]\nx=1\n");
                     ASSERT_TRUE(QDir().mkpath(t.folder()));
                     // "real.conf" resolves from the folder of link2.conf, which is the temporary
                     // root.
                     ASSERT_TRUE(QFile::link(QStringLiteral("real.conf"), middle)); // relative
                     ASSERT_TRUE(QFile::link(middle, t.path()));
                     // The start must write through both links into real.conf and leave both links
                     // in place.
                     t.start();
                     EXPECT_TRUE(QFileInfo(t.path()).isSymLink());
                     EXPECT_TRUE(QFileInfo(middle).isSymLink());
                     SettingsStore reader(real);
                     ASSERT_TRUE(reader.open());
                     // real.conf had no startcount before, and a start saves 1.
                     EXPECT_EQ(reader.value(QStringLiteral("startcount")), QStringLiteral("1"));
                     EXPECT_EQ(t.judge(readBytes(real), true).value(QStringLiteral("Other/x")),
                               QStringLiteral("QString:1"));
                 }},
        KeepCase{"Item4_LinkToAFileNotYetThere",
                 [](KeepTest &t) {
                     // The link points into a folder that exists but at a file that does not yet
                     // exist.
                     const QString real = t.base().filePath(QStringLiteral("dotfiles/Nimbora2.conf"));
                     ASSERT_TRUE(QDir().mkpath(t.folder()));
                     ASSERT_TRUE(QDir().mkpath(QFileInfo(real).absolutePath()));
                     ASSERT_TRUE(QFile::link(real, t.path()));
                     bool saved = false;
                     // The save must create the file at the end of the dangling link and keep the
                     // link.
                     t.start(&saved);
                     EXPECT_TRUE(saved);
                     EXPECT_TRUE(QFileInfo(t.path()).isSymLink());
                     SettingsStore reader(real);
                     ASSERT_TRUE(reader.open());
                     EXPECT_EQ(reader.value(QStringLiteral("startcount")), QStringLiteral("1"));
                 }},
        KeepCase{"Item5_ReadOnlyFileIsNotReplaced",
                 [](KeepTest &t) {
                     const QByteArray bytes = "[General]\nvaros=Eger\n";
                     writeBytes(t.path(), bytes);
                     // The file is read-only, with no write bit for anyone.
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0444), 0);
                     bool saved = true;
                     t.start(&saved);
                     // The start must report the failed save and leave the bytes and the rights as
                     // they were, not replace the file.
                     EXPECT_FALSE(saved);
                     EXPECT_EQ(readBytes(t.path()), bytes);
                     EXPECT_EQ(QFileInfo(t.path()).permissions() & QFile::WriteOwner, 0);
                     EXPECT_TRUE(saveFailureMessage(t.path()).contains(QStringLiteral("írásvédett")));
                     // Gives the owner write rights back. The result is not checked.
                     chmod(QFile::encodeName(t.path()).constData(), 0644);
                 }},
        KeepCase{"Item6_HashLineKeepsOtherSections",
                 [](KeepTest &t) {
                     // keepsOthers runs three saves. Across them, exactly one copy holding the '#'
                     // line may appear.
                     t.keepsOthers("# a note of mine\n[General]\nvaros=Eger\n[Other]\nx=1\n");
                     ASSERT_EQ(t.backups().size(), 1) << "the line QSettings skips is kept beside";
                     EXPECT_TRUE(readBytes(t.folder() + u'/' + t.backups().constFirst()).startsWith("# a note"));
                 }},
        KeepCase{"Item6_OwnSaveNeverGrowsPastTheLimit",
                 [](KeepTest &t) {
                     // Exactly the size kept, start count 9: the tenth start
                     // would make it one byte larger.
                     ASSERT_TRUE(SettingsStore(t.path()).save(KeepTest::eleven(9)));
                     // The file is made by the store itself with count 9, then grown with another
                     // section and a pad key.
                     QByteArray bytes = readBytes(t.path()) + "\n[Other]\nx=1\npad=";
                     // The pad length minus one, plus the closing '\n', makes the file exactly
                     // MaxKeptBytes, provided the store's file is shorter than that.
                     bytes += QByteArray(SettingsStore::MaxKeptBytes - bytes.size() - 1, 'p') + '\n';
                     ASSERT_EQ(bytes.size(), SettingsStore::MaxKeptBytes);
                     writeBytes(t.path(), bytes);
                     QString notice;
                     // Loading 9 and saving 10 adds one digit, so keeping everything would put the
                     // file one byte past the limit.
                     t.start(nullptr, &notice);
                     EXPECT_TRUE(notice.contains(QStringLiteral("64 KB fölé"))) << notice.toStdString();
                     EXPECT_TRUE(notice.contains(t.folder() + QStringLiteral("/Nimbora2.conf.bak")))
                         << notice.toStdString();
                     // The store must give up other content rather than exceed the limit, then
                     // name the copy in the notice.
                     EXPECT_LE(QFileInfo(t.path()).size(), SettingsStore::MaxKeptBytes);
                     SettingsStore reader(t.path());
                     ASSERT_TRUE(reader.open());
                     EXPECT_EQ(reader.problem(), SettingsStore::Problem::None);
                     EXPECT_EQ(reader.value(QStringLiteral("startcount")), QStringLiteral("10"));
                     // What had to go is kept beside, as QSettings keeps it, and said.
                     bool kept = false;
                     // Any copy counts, as long as QSettings reads from it the same other keys as
                     // from the file before the start.
                     for (const QString &name : t.backups())
                         kept = kept || t.judge(readBytes(t.folder() + u'/' + name), true) == t.judge(bytes, true);
                     EXPECT_TRUE(kept);
                 }},
        KeepCase{"Item6_NoFreeBackupNameStillKeepsACopy",
                 [](KeepTest &t) {
                     // The unclosed "[Other" makes the file damaged, so the store wants to keep a
                     // copy.
                     const QByteArray bytes = "[General]\nvaros=Eger\n[Other\nx=1\n";
                     writeBytes(t.path(), bytes);
                     // Takes .bak and .bak1 through .bak99 with other contents, so the copy must
                     // go under some name these do not use.
                     for (int n = 0; n < 100; ++n)
                         writeBytes(t.path() + (n == 0 ? QStringLiteral(".bak") : QStringLiteral(".bak%1").arg(n)),
                                    "taken");
                     bool saved = false;
                     t.start(&saved);
                     ASSERT_TRUE(saved);
                     bool kept = false;
                     for (const QString &name : t.backups())
                         kept = kept || readBytes(t.folder() + u'/' + name) == bytes;
                     EXPECT_TRUE(kept);
                     // The saved file still keeps the other keys QSettings reads from the damaged
                     // original.
                     EXPECT_EQ(t.judge(readBytes(t.path()), true), t.judge(bytes, true));
                 }},
        KeepCase{"Item7_StartCountStopsAtTheLargestValue",
                 [](KeepTest &t) {
                     // The file already holds the largest int as the count.
                     writeBytes(t.path(), "[General]\nstartcount=2147483647\n");
                     // The start must stop at INT_MAX, neither wrapping to a negative count nor
                     // losing it.
                     EXPECT_EQ(t.start().startCount, INT_MAX);
                     EXPECT_EQ(t.judge(readBytes(t.path())).value(QStringLiteral("startcount")),
                               QStringLiteral("QString:2147483647"));
                     // One below the limit still counts up, to exactly the limit.
                     EXPECT_EQ(nextStartCount(INT_MAX - 1), INT_MAX);
                 }},
        KeepCase{"Item8_UnreadableFileIsSaidAndNotSavedOver",
                 [](KeepTest &t) {
                     const QByteArray bytes = "[General]\nvaros=Eger\n";
                     writeBytes(t.path(), bytes);
                     // Mode 0 removes every right, so the store cannot read the file. This holds
                     // for any user without the right to ignore file modes.
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0), 0);
                     bool saved = true;
                     // Exactly one load error, and the save must be refused, so the file the store
                     // could not read is not replaced.
                     const LoadedSettings loaded = t.start(&saved);
                     ASSERT_EQ(loaded.errors.size(), 1);
                     EXPECT_TRUE(loaded.errors.constFirst().contains(QStringLiteral("nem olvasható")));
                     EXPECT_FALSE(saved);
                     EXPECT_TRUE(saveFailureMessage(t.path()).contains(QStringLiteral("nem olvasható")));
                     // Reading is possible again only after this, to prove the bytes were
                     // untouched.
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0644), 0);
                     EXPECT_EQ(readBytes(t.path()), bytes);
                 }},
        // A fault hunt beside QSettings, one row per finding.
        KeepCase{"Finding1_NoCountLostBesideAQSettingsWriter",
                 [](KeepTest &t) {
                     // Starts with a store-written file at count 0, so both writers share the same
                     // first state.
                     ASSERT_TRUE(SettingsStore(t.path()).save(KeepTest::eleven(0)));
                     // The go pipe makes the child wait until the parent's store exists. Both
                     // loops then overlap.
                     int go[2];
                     ASSERT_EQ(pipe(go), 0);
                     const pid_t pid = fork();
                     ASSERT_NE(pid, -1);
                     if (pid == 0) {
                         // Another program counting with QSettings: read, add one, write.
                         char byte = 0;
                         // Exits with 2 if the start signal never arrives.
                         if (read(go[0], &byte, 1) != 1)
                             _exit(2);
                         int failures = 0;
                         for (int i = 0; i < 300; ++i) {
                             // Each round makes a new QSettings object: read counter, add one,
                             // write.
                             QSettings other(t.path(), QSettings::IniFormat);
                             other.setValue(QStringLiteral("counter"), other.value(QStringLiteral("counter")).toInt() + 1);
                             other.sync();
                             // Counts rounds whose sync did not end without error.
                             failures += other.status() == QSettings::NoError ? 0 : 1;
                         }
                         _exit(failures == 0 ? 0 : 1);
                     }
                     SettingsStore store(t.path());
                     ASSERT_EQ(write(go[1], "g", 1), 1);
                     int failed = 0;
                     // Saves counts 1 through 300, so the last save leaves startcount at 300.
                     for (int i = 1; i <= 300; ++i)
                         failed += store.save(KeepTest::eleven(i)) ? 0 : 1;
                     int status = 0;
                     ASSERT_EQ(waitpid(pid, &status, 0), pid);
                     close(go[0]);
                     close(go[1]);
                     EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer failed";
                     EXPECT_EQ(failed, 0);
                     // counter reaches 300 only if none of the 300 increments was overwritten by a
                     // store save working from an older file, and the reverse holds for
                     // startcount.
                     const QMap<QString, QString> after = t.judge(readBytes(t.path()));
                     EXPECT_EQ(after.value(QStringLiteral("counter")), QStringLiteral("QString:300"));
                     EXPECT_EQ(after.value(QStringLiteral("startcount")), QStringLiteral("QString:300"));
                 }},
        KeepCase{"Finding2_LinkedFolderAndARelativeLinkUpOutOfIt",
                 [](KeepTest &t) {
                     // The configuration folder a link (as dotfile managers set it
                     // up), the settings a relative link whose ".." climbs out of
                     // where that link leads, not out of the folder it is named in.
                     const QDir base(t.base().path());
                     // Layout: base/home/user/.config links to ../../dotfiles/config, and
                     // Kordex/Nimbora2.conf there links to ../../../other/real.conf.
                     const QString real = base.filePath(QStringLiteral("other/real.conf"));
                     writeBytes(real, "[General]\nvaros=Eger\nstartcount=5\n[Other]\nx=1\n");
                     ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("dotfiles/config/Kordex"))));
                     ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("home/user"))));
                     ASSERT_EQ(symlink("../../dotfiles/config",
                                       QFile::encodeName(base.filePath(QStringLiteral("home/user/.config"))).constData()),
                               0);
                     const QString link = base.filePath(QStringLiteral("dotfiles/config/Kordex/Nimbora2.conf"));
                     // Resolved from dotfiles/config/Kordex, three levels up is the root, which
                     // gives other/real.conf. Resolved from home/user/.config/Kordex, it would
                     // give home/other/real.conf instead.
                     ASSERT_EQ(symlink("../../../other/real.conf", QFile::encodeName(link).constData()), 0);
                     // The store is given the path through the folder link, as a program using
                     // ~/.config would name it.
                     const QString named = base.filePath(QStringLiteral("home/user/.config/Kordex/Nimbora2.conf"));

                     bool saved = false;
                     const LoadedSettings loaded = t.start(&saved, nullptr, named);
                     EXPECT_TRUE(saved);
                     EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(u'\n').toStdString();
                     EXPECT_EQ(loaded.varos, QStringLiteral("Eger"));
                     // The file at the end of the relative link holds count 5, so loading the
                     // wrong file would show here.
                     EXPECT_EQ(loaded.startCount, 5);
                     const QMap<QString, QString> after = t.judge(readBytes(real));
                     // The save went to the same file the load read, with the count at 6 and the
                     // other section kept.
                     EXPECT_EQ(after.value(QStringLiteral("startcount")), QStringLiteral("QString:6"));
                     EXPECT_EQ(after.value(QStringLiteral("Other/x")), QStringLiteral("QString:1"));
                     EXPECT_TRUE(QFileInfo(link).isSymLink());
                     // Nothing may be created at the place the link's text would lead to if read
                     // from the named path.
                     EXPECT_FALSE(QFileInfo::exists(base.filePath(QStringLiteral("home/other"))))
                         << "a file made where the link's text leads";
                 }},
        KeepCase{"Finding4_NoLinkOfAnotherUserIntoAFileNotOfItsOwner",
                 [](KeepTest &t) {
                     // lchown and chown to another uid need root, so the row is skipped for other
                     // users.
                     if (::geteuid() != 0)
                         GTEST_SKIP() << "only root gives a link another owner";
                     // Any uid other than 0 works here. It only has to differ from root's.
                     constexpr uid_t Other = 4242;
                     struct Case {
                         const char *what;
                         // followed is whether the store may read and write through the link. That
                         // is only when the link's owner is root or owns the file.
                         bool linkOfOther, fileOfOther, fileThere, followed;
                     };
                     const Case cases[] = {
                         {"another user's link to root's file", true, false, true, false},
                         {"another user's link to a file not there", true, false, false, false},
                         {"another user's link to that user's file", true, true, true, true},
                         {"root's own link to root's file", false, false, true, true},
                     };
                     int n = 0;
                     for (const Case &c : cases) {
                         SCOPED_TRACE(c.what);
                         // Each case gets its own folder, so files, links and copies of one case
                         // never meet another.
                         const QDir base(t.base().filePath(QStringLiteral("case%1").arg(++n)));
                         const QString document = base.filePath(QStringLiteral("document.conf"));
                         const QByteArray bytes = "[General]\nvaros=Eger\nsecret=not the widget's\n";
                         ASSERT_TRUE(QDir().mkpath(base.filePath(QStringLiteral("Kordex"))));
                         if (c.fileThere) {
                             writeBytes(document, bytes);
                             // 0640 gives others no read rights, so a followed save must not widen
                             // them.
                             ASSERT_EQ(chmod(QFile::encodeName(document).constData(), 0640), 0);
                         }
                         if (c.fileThere && c.fileOfOther) {
                             ASSERT_EQ(chown(QFile::encodeName(document).constData(), Other, Other), 0);
                         }
                         const QString named = base.filePath(QStringLiteral("Kordex/Nimbora2.conf"));
                         ASSERT_EQ(symlink(QFile::encodeName(document).constData(), QFile::encodeName(named).constData()),
                                   0);
                         if (c.linkOfOther) {
                             ASSERT_EQ(lchown(QFile::encodeName(named).constData(), Other, Other), 0);
                         }

                         // Starts at the opposite of the expected value, so a start that never
                         // sets it fails.
                         bool saved = !c.followed;
                         const LoadedSettings loaded = t.start(&saved, nullptr, named);
                         EXPECT_EQ(saved, c.followed);
                         // A refused link to a file that is not there must not create one.
                         EXPECT_EQ(QFileInfo::exists(document), c.fileThere || c.followed);
                         if (c.followed) {
                             EXPECT_EQ(loaded.varos, QStringLiteral("Eger"));
                             // The document had no startcount, so the followed start saves 1.
                             EXPECT_EQ(t.judge(readBytes(document)).value(QStringLiteral("startcount")),
                                       QStringLiteral("QString:1"));
                             // Written by root, the file stays its owner's.
                             EXPECT_EQ(QFileInfo(document).ownerId(), c.fileOfOther ? Other : 0u);
                             EXPECT_EQ(QFileInfo(document).permissions() & QFile::ReadOther, 0);
                             continue;
                         }
                         // Not followed means nothing was read: defaults and exactly one error
                         // naming another user.
                         EXPECT_EQ(loaded.varos, QString::fromUtf8(DefaultVaros));
                         ASSERT_EQ(loaded.errors.size(), 1);
                         EXPECT_TRUE(loaded.errors.constFirst().contains(QStringLiteral("más felhasználó")))
                             << loaded.errors.constFirst().toStdString();
                         EXPECT_TRUE(saveFailureMessage(named).contains(QStringLiteral("más felhasználó")));
                         // The document stays as it was, or absent when it never existed.
                         EXPECT_EQ(readBytes(document), c.fileThere ? bytes : QByteArray());
                         // Refusal keeps no copy either, in the case folder or in Kordex.
                         EXPECT_EQ(backupsIn(base.path()) + backupsIn(base.filePath(QStringLiteral("Kordex"))),
                                   QStringList());
                     }
                 }},
        KeepCase{"Finding5_LinesAnotherProgramAddsAreKeptBesideAndSaidOnce",
                 [](KeepTest &t) {
                     writeBytes(t.path(), "[General]\nvaros=Eger\n[Other]\nx=1\n");
                     SettingsStore store(t.path());
                     // The store is kept across saves, so it knows what the file held at its last
                     // save.
                     const LoadedSettings loaded = loadSettings(store);
                     ASSERT_TRUE(loaded.errors.isEmpty());
                     const SavedSettings values = KeepTest::toSave(loaded);
                     ASSERT_TRUE(saveSettings(store, values));
                     // A file the store fully understands causes no notice.
                     EXPECT_EQ(saveNotice(store), QString());
                     // While the widget runs, another program adds a line QSettings
                     // cannot read.
                     const QByteArray now = readBytes(t.path()) + "# a note of another program\n";
                     writeBytes(t.path(), now);
                     // The same values saved again must notice the new line, keep the whole file
                     // beside, and name that copy.
                     ASSERT_TRUE(saveSettings(store, values));
                     const QString notice = saveNotice(store);
                     ASSERT_FALSE(store.lastSaveBackupPath().isEmpty());
                     EXPECT_TRUE(notice.contains(store.lastSaveBackupPath())) << notice.toStdString();
                     EXPECT_EQ(readBytes(store.lastSaveBackupPath()), now);
                     EXPECT_EQ(t.judge(readBytes(t.path()), true), t.judge(now, true));
                     ASSERT_TRUE(saveSettings(store, values));
                     // The third save finds nothing new, so it stays silent and adds no second
                     // copy.
                     EXPECT_EQ(saveNotice(store), QString()) << "said once";
                     EXPECT_EQ(t.backups().size(), 1);
                 }},
        KeepCase{"Finding5_AFileAnotherProgramGrowsIsKeptBesideAndSaidOnce",
                 [](KeepTest &t) {
                     writeBytes(t.path(), "[General]\nvaros=Eger\n");
                     SettingsStore store(t.path());
                     const LoadedSettings loaded = loadSettings(store);
                     const SavedSettings values = KeepTest::toSave(loaded);
                     ASSERT_TRUE(saveSettings(store, values));
                     QByteArray now = readBytes(t.path()) + "[Big]\n";
                     // Grows the file one key at a time until it is larger than MaxKeptBytes.
                     for (int i = 0; now.size() <= SettingsStore::MaxKeptBytes; ++i)
                         now += "k" + QByteArray::number(i) + "=a value of another program\n";
                     writeBytes(t.path(), now);
                     // Save must succeed, keep the grown bytes beside, and leave a small file
                     // still holding varos.
                     ASSERT_TRUE(saveSettings(store, values));
                     const QString notice = saveNotice(store);
                     EXPECT_TRUE(notice.contains(QStringLiteral("64 KB fölé"))) << notice.toStdString();
                     ASSERT_FALSE(store.lastSaveBackupPath().isEmpty());
                     EXPECT_TRUE(notice.contains(store.lastSaveBackupPath())) << notice.toStdString();
                     EXPECT_EQ(readBytes(store.lastSaveBackupPath()), now);
                     EXPECT_LT(QFileInfo(t.path()).size(), 4096);
                     EXPECT_EQ(t.judge(readBytes(t.path())).value(QStringLiteral("varos")), QStringLiteral("QString:Eger"));
                     ASSERT_TRUE(saveSettings(store, values));
                     EXPECT_EQ(saveNotice(store), QString()) << "said once";
                 }},
        KeepCase{"Finding5_OtherSpellingsAnotherProgramWroteStay",
                 [](KeepTest &t) {
                     // Another program's spellings: upper-case VAROS and capitalised Theme with a
                     // text that is not a number.
                     writeBytes(t.path(), "[General]\nVAROS=P\xC3\xA9"
                                          "cs\nTheme=dark\n");
                     const LoadedSettings first = t.start();
                     // The case-insensitive lookup takes VAROS. Theme=dark gives the one error.
                     EXPECT_EQ(first.varos, QStringLiteral("Pécs"));
                     ASSERT_EQ(first.errors.size(), 1) << "Theme=dark is no number";
                     const QMap<QString, QString> after = t.judge(readBytes(t.path()));
                     // The save leaves both foreign spellings as they were and adds a lowercase
                     // theme with the value loaded.
                     EXPECT_EQ(after.value(QStringLiteral("VAROS")), QStringLiteral("QString:Pécs"));
                     EXPECT_EQ(after.value(QStringLiteral("Theme")), QStringLiteral("QString:dark"));
                     EXPECT_EQ(after.value(QStringLiteral("theme")), QStringLiteral("QString:1"));
                     const LoadedSettings second = t.start();
                     // Now the lowercase spelling is read and is valid, so no error. No copy was
                     // ever needed.
                     EXPECT_TRUE(second.errors.isEmpty()) << "the lowercase spelling wins";
                     EXPECT_EQ(second.varos, QStringLiteral("Pécs"));
                     EXPECT_TRUE(t.backups().isEmpty());
                 }},
        KeepCase{"Finding6_AHandEditedPlacePastTheLimitIsSaidAndKeptOnce",
                 [](KeepTest &t) {
                     // A varos of 70000 letters, with a count after it that must still be read.
                     writeBytes(t.path(), "[General]\nvaros=" + QByteArray(70000, 'x') + "\nstartcount=4\n");
                     // Five starts. Only the first may report the value as too large, and every
                     // file left behind stays small.
                     for (int start = 1; start <= 5; ++start) {
                         SCOPED_TRACE(start);
                         const LoadedSettings loaded = t.start();
                         if (start == 1) {
                             ASSERT_EQ(loaded.errors.size(), 1);
                             EXPECT_TRUE(loaded.errors.constFirst().contains(QStringLiteral("túl nagy")));
                         } else {
                             EXPECT_TRUE(loaded.errors.isEmpty()) << loaded.errors.join(u'\n').toStdString();
                         }
                         EXPECT_LT(QFileInfo(t.path()).size(), 4096);
                     }
                     // One copy across all five starts, kept the first time and not repeated.
                     EXPECT_EQ(t.backups().size(), 1);
                 }},
        KeepCase{"Finding6_AnOverlongOwnValueIsRefusedAndSaid",
                 [](KeepTest &t) {
                     // One character past the limit.
                     const QString place(SettingsStore::MaxValueLength + 1, u'x');
                     writeBytes(t.path(), "[General]\nvaros=" + place.toUtf8() + "\nstartcount=4\n");
                     const LoadedSettings loaded = t.start();
                     ASSERT_EQ(loaded.errors.size(), 1);
                     EXPECT_TRUE(loaded.errors.constFirst().startsWith(QStringLiteral("Túl hosszú beállítás: varos")))
                         << loaded.errors.constFirst().toStdString();
                     EXPECT_EQ(loaded.varos, QString::fromUtf8(DefaultVaros));
                     // Refusing varos must not stop the rest of the file from being read.
                     EXPECT_EQ(loaded.startCount, 4);
                     // Exactly the longest is taken.
                     writeBytes(t.path(), "[General]\nvaros=" + place.first(SettingsStore::MaxValueLength).toUtf8() + "\n");
                     EXPECT_EQ(t.start().varos, place.first(SettingsStore::MaxValueLength));
                 }},
        KeepCase{"Finding7_ALongBadValueIsQuotedShort",
                 [](KeepTest &t) {
                     // Within the size read, and past it.
                     for (const int letters : {60000, 1000000}) {
                         SCOPED_TRACE(letters);
                         writeBytes(t.path(), "[General]\nwindow_left=" + QByteArray(letters, 'a') + "\n");
                         const LoadedSettings loaded = t.start();
                         ASSERT_EQ(loaded.errors.size(), 1);
                         const QString &message = loaded.errors.constFirst();
                         // The message is bounded by twice the path plus a fixed margin, whatever
                         // the value's length.
                         EXPECT_LT(message.size(), 2 * t.path().size() + 600) << message.left(300).toStdString();
                         // No run of 201 letters, so the value is quoted at most in part.
                         EXPECT_FALSE(message.contains(QString(201, u'a')));
                         EXPECT_FALSE(loaded.windowLeft);
                     }
                 }},
        KeepCase{"Finding8_ASixteenMiBFileIsNotRead",
                 [](KeepTest &t) {
                     const QByteArray bytes = largeFile();
                     writeBytes(t.path(), bytes);
                     // Measured around the load only, so the file written above does not count.
                     const qint64 before = bytesRead();
                     SettingsStore store(t.path());
                     const LoadedSettings loaded = loadSettings(store);
                     const qint64 read = bytesRead() - before;
                     // Checked after the measurement, so a missing /proc fails here instead of
                     // giving a meaningless difference.
                     ASSERT_GE(before, 0);
                     // Under 64 KiB of reads for a 16 MiB file, so the store must decide from the
                     // size before reading.
                     EXPECT_LT(read, 64 * 1024) << "bytes read";
                     ASSERT_EQ(loaded.errors.size(), 1);
                     EXPECT_TRUE(loaded.errors.constFirst().contains(QStringLiteral("túl nagy")));
                     ASSERT_TRUE(saveSettings(store, KeepTest::toSave(loaded)));
                     // The size was already reported at load, so the save adds no notice.
                     EXPECT_EQ(saveNotice(store), QString()) << "said at the start already";
                     EXPECT_LT(QFileInfo(t.path()).size(), 4096);
                     // The copy beside has the full original size, while the saved file is small.
                     EXPECT_EQ(QFileInfo(store.backupPath()).size(), bytes.size());
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
