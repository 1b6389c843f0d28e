// Settings files as users and other programs leave them, read and saved by
// the store, with QSettings(IniFormat) as the judge of what the file says.
// QSettings answers a path it has read before from memory, so every reading
// gets a file name never used before.
#include "common/errors.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/storefile.h"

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

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool isOwned(const QString &key)
{
    const QStringList names = settingsNames();
    return std::any_of(names.cbegin(), names.cend(),
                       [&](const QString &n) { return n.compare(key, Qt::CaseInsensitive) == 0; });
}

// A value as QSettings gives it, comparable and printable.
QString shown(const QVariant &v)
{
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':')
         + (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char('|')) : v.toString());
}

class SettingsFileTest : public ::testing::Test {
protected:
    // A file name no QSettings of this run has read.
    QString freshPath()
    {
        static int counter = 0;
        return scratch.filePath(QStringLiteral("judge%1.conf").arg(++counter));
    }

    // What QSettings reads from the bytes: every key, or only those the
    // widget does not own, with their values.
    QMap<QString, QString> judge(const QByteArray &bytes, bool othersOnly = false, QSettings::Status *status = nullptr)
    {
        const QString path = freshPath();
        writeBytes(path, bytes);
        QMap<QString, QString> keys;
        QSettings settings(path, QSettings::IniFormat);
        for (const QString &key : settings.allKeys()) {
            // A key read under a section line with no name ("/name") cannot
            // be asked for: QSettings would answer for "name".
            const bool askable = !key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/'))
                              && !key.contains(QLatin1String("//"));
            if (!othersOnly || key.contains(QLatin1Char('/')) || !isOwned(key))
                keys.insert(key, askable ? shown(settings.value(key)) : QStringLiteral("(present)"));
        }
        if (status)
            *status = settings.status();
        return keys;
    }

    QString path() const { return dir.filePath(QStringLiteral("Kordex/Nimbora2.conf")); }
    QString folder() const { return dir.filePath(QStringLiteral("Kordex")); }
    QStringList backups() const
    {
        return QDir(folder()).entryList({QStringLiteral("Nimbora2.conf.bak*")}, QDir::Files);
    }

    // The eleven in save order, as a start would save them again.
    static Values eleven(int startCount = 1)
    {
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
        for (qsizetype i = 0; i < settingsNames().size(); ++i)
            values.append({settingsNames().at(i), texts[i]});
        return values;
    }

    QTemporaryDir dir;
    QTemporaryDir scratch;
};

// ---------------------------------------------------------------------------
// Read exactly as QSettings reads it.

struct ReadCase {
    const char *name;
    QByteArray bytes;
    std::optional<QString> varos; // what the widget finds
    SettingsStore::Problem problem;
};

void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class ReadAsQSettingsTest : public SettingsFileTest, public ::testing::WithParamInterface<ReadCase> { };

QByteArray manySections(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += "[s" + QByteArray::number(i) + "]\nk=" + QByteArray::number(i) + '\n';
    return "varos=Eger\n" + bytes + "[s7]\nk=again\n";
}

// The widget finds what QSettings finds, the file is called damaged only
// where QSettings reports a format error, and a save keeps every other key
// as QSettings read it.
TEST_P(ReadAsQSettingsTest, StoreReadsAndKeepsWhatQSettingsReads)
{
    const ReadCase &c = GetParam();
    // QSettings calls a byte-order mark alone before a section line a format
    // error; the file without the mark tells whether it has another.
    QSettings::Status status = QSettings::NoError;
    judge(c.bytes.startsWith("\xEF\xBB\xBF") ? c.bytes.sliced(3) : c.bytes, false, &status);
    EXPECT_EQ(status == QSettings::FormatError, c.problem == SettingsStore::Problem::Damaged);
    const QMap<QString, QString> all = judge(c.bytes);
    const QString judged = all.value(QStringLiteral("varos"));
    EXPECT_EQ(c.varos ? QStringLiteral("QString:") + *c.varos : QString(), judged) << "QSettings agrees";

    writeBytes(path(), c.bytes);
    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.problem(), c.problem);
    EXPECT_EQ(store.value(QStringLiteral("varos")), c.varos);
    EXPECT_EQ(backups().isEmpty(), c.problem == SettingsStore::Problem::None);

    const QMap<QString, QString> others = judge(c.bytes, true);
    ASSERT_TRUE(store.save(eleven()));
    const QByteArray saved = readBytes(path());
    EXPECT_EQ(judge(saved, true), others);
    // Also the keys QSettings cannot be asked for keep their values.
    const auto othersAsRead = [](const QByteArray &bytes) {
        QMap<QString, QStringList> result;
        for (const StoreEntry &entry : readStoreText(bytes).entries) {
            if (entry.key.contains(QLatin1Char('/')) || !isOwned(entry.key))
                result.insert(entry.key, entry.parts);
        }
        return result;
    };
    EXPECT_EQ(othersAsRead(saved), othersAsRead(c.bytes));
    EXPECT_EQ(store.value(QStringLiteral("varos")), QStringLiteral("Eger"));
}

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
                                                    QStringLiteral("Pécs"), SettingsStore::Problem::None},
                                           ReadCase{"ByteOrderMarkThenBlanks",
                                                    "\xEF\xBB\xBF varos=P\xC3\xA9"
                                                    "cs\n",
                                                    std::nullopt, SettingsStore::Problem::None}),
                         [](const auto &info) { return std::string(info.param.name); });

// Files QSettings reads without an error are never called damaged.
TEST_F(SettingsFileTest, FilesQSettingsReadsWithoutErrorAreNotDamaged)
{
    const std::pair<const char *, QByteArray> cases[] = {
        {"NUL in a value", QByteArray(")=\0,", 4)},
        {"not UTF-8", "[General]\nvaros=P\xE9"
                      "cs\n"},
        {"byte-order mark", "\xEF\xBB\xBFvaros=P\xC3\xA9"
                            "cs\n[Other]\nx=1\n"},
        {"comment", "; mine\n[General]\nvaros=Eger\n"},
    };
    for (const auto &[label, bytes] : cases) {
        SCOPED_TRACE(label);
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

struct KeepCase {
    const char *name;
    std::function<void(KeepTest &)> check;
};

void PrintTo(const KeepCase &c, std::ostream *os) { *os << c.name; }

class KeepTest : public SettingsFileTest, public ::testing::WithParamInterface<KeepCase> {
public:
    using SettingsFileTest::backups;
    using SettingsFileTest::eleven;
    using SettingsFileTest::folder;
    using SettingsFileTest::judge;
    using SettingsFileTest::path;
    QTemporaryDir &base() { return dir; }

    // A start of the widget: load, count the start, save what it loaded.
    LoadedSettings start(bool *saved = nullptr)
    {
        SettingsStore store(path());
        const LoadedSettings loaded = loadSettings(store);
        SavedSettings values;
        values.windowLeft = loaded.windowLeft.value_or(0);
        values.windowTop = loaded.windowTop.value_or(0);
        values.varos = loaded.varos;
        values.startCount = nextStartCount(loaded.startCount);
        values.transparency = loaded.transparency;
        values.theme = loaded.theme;
        values.favorites = loaded.favorites;
        const bool ok = saveSettings(store, values);
        if (saved)
            *saved = ok;
        return loaded;
    }

    // Two starts keep every other key as QSettings reads it, and a second
    // save writes the same file as the first.
    void keepsOthers(const QByteArray &bytes)
    {
        const QMap<QString, QString> before = judge(bytes, true);
        writeBytes(path(), bytes);
        start();
        const QByteArray first = readBytes(path());
        EXPECT_EQ(judge(first, true), before) << first.toStdString();
        SettingsStore store(path());
        ASSERT_TRUE(store.open());
        Values values = eleven();
        ASSERT_TRUE(store.save(values));
        const QByteArray second = readBytes(path());
        ASSERT_TRUE(store.save(values));
        EXPECT_EQ(readBytes(path()), second) << "a save does not grow the file";
        EXPECT_EQ(judge(second, true), before);
    }
};

TEST_P(KeepTest, Row) { GetParam().check(*this); }

// QSettings sees its own format error in an unclosed section line only.
const QByteArray damagedWithBadValue = "[General]\nwindow_left=abc\nsome garbage\n[Other\nx=1\n";

// 16 MiB of "a=b" lines, the varos value last.
QByteArray largeFile()
{
    QByteArray bytes;
    bytes.reserve(16 * 1024 * 1024);
    while (bytes.size() < 16 * 1024 * 1024 - 32)
        bytes += "a=b\n";
    return bytes + "varos=Eger\n";
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

INSTANTIATE_TEST_SUITE_P(
    Items, KeepTest,
    ::testing::Values(
        KeepCase{"Item1_OpenQuoteSwallowsNothing",
                 [](KeepTest &t) {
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
                     writeBytes(t.path(), damagedWithBadValue);
                     SettingsStore store(t.path());
                     const LoadedSettings loaded = loadSettings(store);
                     ASSERT_EQ(loaded.errors.size(), 2);
                     const QString report = loadReport(loaded);
                     for (const QString &message : loaded.errors)
                         EXPECT_TRUE(report.contains(message)) << report.toStdString();
                     EXPECT_TRUE(report.contains(QStringLiteral("sérült")));
                     EXPECT_TRUE(report.contains(QStringLiteral("window_left = 'abc'")));
                 }},
        KeepCase{"Item3_LargeFileCostsLittleMemory",
                 [](KeepTest &t) {
                     writeBytes(t.path(), largeFile());
                     // Measured in a child, whose peak is its own.
                     int result[2];
                     ASSERT_EQ(pipe(result), 0);
                     const pid_t pid = fork();
                     ASSERT_NE(pid, -1);
                     if (pid == 0) {
                         const long before = peakKilobytes();
                         SettingsStore store(t.path());
                         const bool ok = store.open() && store.problem() == SettingsStore::Problem::TooLarge
                                      && store.value(QStringLiteral("varos")) == QStringLiteral("Eger");
                         const long grown = ok ? peakKilobytes() - before : -1;
                         _exit(write(result[1], &grown, sizeof grown) == sizeof grown ? 0 : 1);
                     }
                     long grown = -1;
                     ASSERT_EQ(read(result[0], &grown, sizeof grown), ssize_t(sizeof grown));
                     int status = 0;
                     ASSERT_EQ(waitpid(pid, &status, 0), pid);
                     close(result[0]);
                     close(result[1]);
                     ASSERT_GE(grown, 0) << "the large file did not read as too large with its varos";
                     // The file once, and room for its lines' cuts: far from
                     // the 871 MB of a reading that keeps every line.
                     EXPECT_LT(grown, 80 * 1024) << grown << " KiB";
                 }},
        KeepCase{"Item4_ChainOfLinksWrittenAtItsEnd",
                 [](KeepTest &t) {
                     const QString real = t.base().filePath(QStringLiteral("real.conf"));
                     const QString middle = t.base().filePath(QStringLiteral("link2.conf"));
                     writeBytes(real, "[General]\nvaros=Eger\n[Other]\nx=1\n");
                     ASSERT_TRUE(QDir().mkpath(t.folder()));
                     ASSERT_TRUE(QFile::link(QStringLiteral("real.conf"), middle)); // relative
                     ASSERT_TRUE(QFile::link(middle, t.path()));
                     t.start();
                     EXPECT_TRUE(QFileInfo(t.path()).isSymLink());
                     EXPECT_TRUE(QFileInfo(middle).isSymLink());
                     SettingsStore reader(real);
                     ASSERT_TRUE(reader.open());
                     EXPECT_EQ(reader.value(QStringLiteral("startcount")), QStringLiteral("1"));
                     EXPECT_EQ(t.judge(readBytes(real), true).value(QStringLiteral("Other/x")),
                               QStringLiteral("QString:1"));
                 }},
        KeepCase{"Item4_LinkToAFileNotYetThere",
                 [](KeepTest &t) {
                     const QString real = t.base().filePath(QStringLiteral("dotfiles/Nimbora2.conf"));
                     ASSERT_TRUE(QDir().mkpath(t.folder()));
                     ASSERT_TRUE(QDir().mkpath(QFileInfo(real).absolutePath()));
                     ASSERT_TRUE(QFile::link(real, t.path()));
                     bool saved = false;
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
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0444), 0);
                     bool saved = true;
                     t.start(&saved);
                     EXPECT_FALSE(saved);
                     EXPECT_EQ(readBytes(t.path()), bytes);
                     EXPECT_EQ(QFileInfo(t.path()).permissions() & QFile::WriteOwner, 0);
                     EXPECT_TRUE(saveFailureMessage(t.path()).contains(QStringLiteral("írásvédett")));
                     chmod(QFile::encodeName(t.path()).constData(), 0644);
                 }},
        KeepCase{"Item6_HashLineKeepsOtherSections",
                 [](KeepTest &t) {
                     t.keepsOthers("# a note of mine\n[General]\nvaros=Eger\n[Other]\nx=1\n");
                     ASSERT_EQ(t.backups().size(), 1) << "the line QSettings skips is kept beside";
                     EXPECT_TRUE(readBytes(t.folder() + u'/' + t.backups().constFirst()).startsWith("# a note"));
                 }},
        KeepCase{"Item6_OwnSaveNeverGrowsPastTheLimit",
                 [](KeepTest &t) {
                     // Exactly the size kept, start count 9: the tenth start
                     // would make it one byte larger.
                     ASSERT_TRUE(SettingsStore(t.path()).save(KeepTest::eleven(9)));
                     QByteArray bytes = readBytes(t.path()) + "\n[Other]\nx=1\npad=";
                     bytes += QByteArray(SettingsStore::MaxKeptBytes - bytes.size() - 1, 'p') + '\n';
                     ASSERT_EQ(bytes.size(), SettingsStore::MaxKeptBytes);
                     writeBytes(t.path(), bytes);
                     t.start();
                     EXPECT_LE(QFileInfo(t.path()).size(), SettingsStore::MaxKeptBytes);
                     SettingsStore reader(t.path());
                     ASSERT_TRUE(reader.open());
                     EXPECT_EQ(reader.problem(), SettingsStore::Problem::None);
                     EXPECT_EQ(reader.value(QStringLiteral("startcount")), QStringLiteral("10"));
                     // What had to go is kept beside.
                     bool kept = false;
                     for (const QString &name : t.backups())
                         kept = kept || readBytes(t.folder() + u'/' + name) == bytes;
                     EXPECT_TRUE(kept);
                 }},
        KeepCase{"Item6_NoFreeBackupNameStillKeepsACopy",
                 [](KeepTest &t) {
                     const QByteArray bytes = "[General]\nvaros=Eger\n[Other\nx=1\n";
                     writeBytes(t.path(), bytes);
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
                     EXPECT_EQ(t.judge(readBytes(t.path()), true), t.judge(bytes, true));
                 }},
        KeepCase{"Item7_StartCountStopsAtTheLargestValue",
                 [](KeepTest &t) {
                     writeBytes(t.path(), "[General]\nstartcount=2147483647\n");
                     EXPECT_EQ(t.start().startCount, INT_MAX);
                     EXPECT_EQ(t.judge(readBytes(t.path())).value(QStringLiteral("startcount")),
                               QStringLiteral("QString:2147483647"));
                     EXPECT_EQ(nextStartCount(INT_MAX - 1), INT_MAX);
                 }},
        KeepCase{"Item8_UnreadableFileIsSaidAndNotSavedOver",
                 [](KeepTest &t) {
                     const QByteArray bytes = "[General]\nvaros=Eger\n";
                     writeBytes(t.path(), bytes);
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0), 0);
                     bool saved = true;
                     const LoadedSettings loaded = t.start(&saved);
                     ASSERT_EQ(loaded.errors.size(), 1);
                     EXPECT_TRUE(loaded.errors.constFirst().contains(QStringLiteral("nem olvasható")));
                     EXPECT_FALSE(saved);
                     EXPECT_TRUE(saveFailureMessage(t.path()).contains(QStringLiteral("nem olvasható")));
                     ASSERT_EQ(chmod(QFile::encodeName(t.path()).constData(), 0644), 0);
                     EXPECT_EQ(readBytes(t.path()), bytes);
                 }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
