#include "common/errors.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace nimbora;

namespace {

using Values = QList<QPair<QString, QString>>;

// The eleven values in the save order, from their texts in that order.
Values eleven(const std::array<const char *, 11> &texts)
{
    Values values;
    for (size_t i = 0; i < texts.size(); ++i)
        values.append({settingsNames()[int(i)], QString::fromUtf8(texts[i])});
    return values;
}

// window_left, window_top, transparency, varos, startcount, theme,
// favorite1 ... favorite4, napholdmenu
const Values firstStart = eleven({"1760", "0", "160", "Budapest I. ker", "1", "1", "", "", "", "", "false"});
const Values hungarian = eleven(
    {"-40", "5000", "44", "Hódmezővásárhely", "17", "2", "Győr", "", "Pécs", "Budapest XIII. ker", "true"});
const Values emptyPlace = eleven({"0", "0", "255", "", "3", "1", "", "", "", "", "false"});
// Texts that the file format must quote or escape.
const Values awkward = eleven(
    {"1", "2", "3", " Szeged ", "4", "5", "a, b", "@at", "x=y;z #c", "\"idéző\" \\ %1 \tő", "új\nsor"});
// Characters that the reading drops or merges unless written escaped: a
// byte-order mark first and after an escape, a control character before
// hex digits.
const Values slippery = eleven({"1", "2", "3",
                                "\xEF\xBB\xBF"
                                "elso",
                                "4", "5",
                                "a\x01"
                                "b\xEF\xBB\xBF"
                                "c",
                                "\x01"
                                "7",
                                "x\\", "end\\", "\xEF\xBB\xBF"});

Values readAll(const SettingsStore &store)
{
    Values values;
    for (const QString &key : settingsNames()) {
        const std::optional<QString> text = store.value(key);
        values.append({key, text.value_or(QStringLiteral("<missing>"))});
    }
    return values;
}

class SettingsStoreTest : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("Kordex/Nimbora2.conf")); }

    // QSettings answers from memory for a file it has read before whose size
    // and modification time (to the millisecond) look unchanged, as two
    // files a test writes one after the other may: each gets a modification
    // time of its own.
    void writeRaw(const QByteArray &bytes) const
    {
        static int written = 0;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Written out first: the close would flush the buffer and stamp the
        // file with the present again. QSettings takes a file of the same
        // size and time as the one it read for unchanged.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)).addSecs(++written),
                                     QFileDevice::FileModificationTime));
    }

    static void writeRawAt(const QString &file, const QByteArray &bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }

    QByteArray readRaw() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(SettingsStoreTest, FirstStartFindsNoStoreAndNoValues)
{
    SettingsStore store(path());
    EXPECT_FALSE(store.exists());
    EXPECT_FALSE(store.open());
    for (const QString &name : settingsNames())
        EXPECT_EQ(store.value(name), std::nullopt) << name.toStdString();
}

TEST_F(SettingsStoreTest, UserStoreIsKordexNimbora2UnderTheConfigHome)
{
    SettingsStore store;
    EXPECT_EQ(store.filePath(), qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kordex/Nimbora2.conf"));
    ASSERT_TRUE(store.save(hungarian));

    QSettings plain(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kordex"),
                    QStringLiteral("Nimbora2"));
    EXPECT_EQ(plain.value(QStringLiteral("varos")).toString(), QStringLiteral("Hódmezővásárhely"));
    EXPECT_TRUE(QFile::remove(store.filePath()));
}

TEST_F(SettingsStoreTest, SaveAndOpenKeepAllElevenValues)
{
    const std::pair<const char *, Values> cases[] = {
        {"first start", firstStart}, {"Hungarian names", hungarian}, {"empty place", emptyPlace},
        {"awkward texts", awkward},  {"slippery texts", slippery},
    };
    for (const auto &[label, values] : cases) {
        SCOPED_TRACE(label);
        SettingsStore writer(path());
        ASSERT_TRUE(writer.save(values));
        EXPECT_TRUE(writer.exists());
        EXPECT_EQ(readAll(writer), values) << "answers from what it wrote";

        SettingsStore reader(path());
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(readAll(reader), values);

        // The file stays one that QSettings itself reads: eleven string
        // values in [General], nothing else.
        QSettings plain(path(), QSettings::NativeFormat);
        EXPECT_EQ(plain.status(), QSettings::NoError);
        EXPECT_EQ(plain.childGroups(), QStringList());
        EXPECT_EQ(plain.childKeys().size(), 11);
        for (const auto &[name, text] : values) {
            EXPECT_EQ(plain.value(name).typeId(), QMetaType::QString) << name.toStdString();
            EXPECT_EQ(plain.value(name).toString(), text) << name.toStdString();
        }
    }
}

TEST_F(SettingsStoreTest, ReadsWhatPlainQSettingsWrote)
{
    const std::pair<const char *, Values> cases[] = {
        {"Hungarian names", hungarian},
        {"awkward texts", awkward},
        {"control characters and digits after them",
         eleven({"1", "2", "3",
                 "a\x01"
                 "2\x1f"
                 "f",
                 "4", "5", "\x7f", "@@x", "@Variant(1)", "x\\", "end\\\""})},
    };
    for (const auto &[label, values] : cases) {
        SCOPED_TRACE(label);
        QFile::remove(path());
        {
            QSettings plain(path(), QSettings::NativeFormat);
            for (const auto &[name, text] : values)
                plain.setValue(name, text);
        }
        SettingsStore store(path());
        ASSERT_TRUE(store.open());
        EXPECT_EQ(readAll(store), values);
        EXPECT_EQ(store.problem(), SettingsStore::Problem::None);
    }
}

TEST_F(SettingsStoreTest, NamesMatchWithoutLetterCase)
{
    const char *files[] = {
        "[General]\nVaros=Pécs\n", "[General]\nVAROS=Pécs\n", "[General]\nvArOs=Pécs\n",
        "varos=Pécs\n", // written by hand without the group line
    };
    const QString asked[] = {QStringLiteral("varos"), QStringLiteral("Varos"), QStringLiteral("VAROS")};
    for (const char *file : files) {
        writeRaw(file);
        SettingsStore store(path());
        ASSERT_TRUE(store.open()) << file;
        for (const QString &name : asked)
            EXPECT_EQ(store.value(name), QStringLiteral("Pécs")) << file << " asked " << name.toStdString();
    }
}

TEST_F(SettingsStoreTest, SeveralSpellingsPickLowercaseThenFirstByCharacterCode)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Varos=A\nvaros=B\nVAROS=C\n", "B"},
        {"VAROS=C\nVaros=A\nvaros=B\n", "B"},
        {"Varos=A\nVAROS=C\n", "C"},
        {"vAROS=D\nVaros=A\n", "A"},
    };
    for (const auto &[file, expected] : cases) {
        writeRaw(QByteArray("[General]\n") + file);
        SettingsStore store(path());
        ASSERT_TRUE(store.open());
        EXPECT_EQ(store.value(QStringLiteral("VaRoS")), QString::fromLatin1(expected)) << file;
    }
}

// Other spellings of the widget's names may be another program's own keys:
// kept as they are, they never win over the lowercase ones a save writes.
TEST_F(SettingsStoreTest, SaveKeepsOtherSpellingsAndOtherValues)
{
    writeRaw("[General]\nVAROS=Old\nVaros=Older\nWINDOW_LEFT=5\nExtra=keep me\n\n[Other]\nx=1\n");
    ASSERT_TRUE(SettingsStore(path()).save(firstStart));

    QSettings plain(path(), QSettings::NativeFormat);
    QStringList expected{QStringLiteral("Extra"), QStringLiteral("VAROS"), QStringLiteral("Varos"),
                         QStringLiteral("WINDOW_LEFT")};
    expected.append(settingsNames());
    expected.sort();
    QStringList keys = plain.childKeys();
    keys.sort();
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(plain.value(QStringLiteral("Extra")).toString(), QStringLiteral("keep me"));
    EXPECT_EQ(plain.value(QStringLiteral("VAROS")).toString(), QStringLiteral("Old"));
    EXPECT_EQ(plain.value(QStringLiteral("Other/x")).toString(), QStringLiteral("1"));

    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(readAll(store), firstStart);
}

TEST_F(SettingsStoreTest, MissingValueDiffersFromEmptyOne)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"", std::nullopt},
        {"[General]\ntheme=2\n", std::nullopt},
        {"[General]\nvaros=\n", QString()},
        {"[General]\nvaros=\"\"\n", QString()},
        {"[General]\nvaros=Eger\n", QStringLiteral("Eger")},
    };
    for (const auto &[file, expected] : cases) {
        writeRaw(file);
        SettingsStore store(path());
        ASSERT_TRUE(store.open()) << file;
        EXPECT_EQ(store.value(QStringLiteral("varos")), expected) << file;
    }
}

TEST_F(SettingsStoreTest, ValueStoredAsOtherThanStringIsAnErrorNamingIt)
{
    const char *files[] = {
        "[General]\ntheme=2\nVaros=Pécs, Győr\n",                           // a list
        "[General]\ntheme=2\nvaros=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n", // an int
        "[General]\ntheme=2\nvaros=@ByteArray(Pécs)\n",
        "[General]\ntheme=2\nvaros=@Invalid()\n",
        "[General]\ntheme=2\nvaros=@Rect(1 2 3 4)\n",
        "[General]\ntheme=2\n\n[Varos]\nname=Pécs\n", // only a group
        "[General]\ntheme=2\nvaros\\name=Pécs\n",     // the same group, the other way
        "[General]\ntheme=2\nvaros=@DateTime(\\0\\0)\n",
        "[General]\ntheme=2\nvaros=@Size(1 2)\n",
    };
    for (const char *file : files) {
        writeRaw(file);
        SettingsStore store(path());
        ASSERT_TRUE(store.open()) << file;
        try {
            store.value(QStringLiteral("varos"));
            ADD_FAILURE() << "no error for " << file;
        } catch (const SettingsError &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("varos"), Qt::CaseInsensitive))
                << e.message().toStdString();
        }
        EXPECT_EQ(store.value(QStringLiteral("theme")), QStringLiteral("2")) << file;
    }
}

// A serialized text whose length asks for 2 GB: QSettings decodes what is
// there, an empty text, without asking for the memory.
TEST_F(SettingsStoreTest, SerializedTextOfAHugeLengthReadsAsWhatIsThere)
{
    writeRaw("[General]\ntheme=2\nvaros=@Variant(\\0\\0\\0\\n\\x7f\\xff\\xff\\xff)\n");
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.value(QStringLiteral("varos")), QString());
    EXPECT_EQ(store.value(QStringLiteral("theme")), QStringLiteral("2"));
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KiB more at the peak";
}

// An unclosed group line is damage, but the values are still read; such a
// hand-edited file neither hides them nor blocks the saves.
TEST_F(SettingsStoreTest, FileWithFormatErrorStillLoadsAndSaves)
{
    writeRaw("[General\nvaros=Eger\n");
    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.value(QStringLiteral("varos")), QStringLiteral("Eger"));
    EXPECT_EQ(store.problem(), SettingsStore::Problem::Damaged);
    ASSERT_TRUE(store.save(hungarian));
    SettingsStore reader(path());
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readAll(reader), hungarian);
}

// Writing cannot succeed: the path is taken by a directory, or a regular file
// stands where the directory should be. (Permission bits would not stop the
// root user the tests may run as.)
TEST_F(SettingsStoreTest, StoreThatCannotBeWrittenFailsAndTheNextSaveTriesAgain)
{
    struct Case {
        const char *label;
        QString blocker; // created as a directory or a file
        bool blockerIsDirectory;
        QString store;
    };
    const Case cases[] = {
        {"store path is a directory", dir.filePath(QStringLiteral("a/Nimbora2.conf")), true,
         dir.filePath(QStringLiteral("a/Nimbora2.conf"))},
        {"directory is a file", dir.filePath(QStringLiteral("b/Kordex")), false,
         dir.filePath(QStringLiteral("b/Kordex/Nimbora2.conf"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(QDir().mkpath(c.blockerIsDirectory ? c.blocker : QFileInfo(c.blocker).absolutePath()));
        if (!c.blockerIsDirectory) {
            QFile file(c.blocker);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("not a directory");
        }
        SettingsStore store(c.store);
        EXPECT_FALSE(store.open());
        EXPECT_FALSE(store.save(firstStart));
        EXPECT_EQ(QFileInfo(c.blocker).isDir(), c.blockerIsDirectory) << "blocker left alone";

        ASSERT_TRUE(c.blockerIsDirectory ? QDir(c.blocker).removeRecursively() : QFile::remove(c.blocker));
        ASSERT_TRUE(store.save(hungarian));
        SettingsStore reader(c.store);
        ASSERT_TRUE(reader.open());
        EXPECT_EQ(readAll(reader), hungarian);
    }
}

// A write that fails half-way (here the file size limit, as a full disk
// would) leaves the old file as it was; a later save succeeds.
TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(SettingsStore(path()).save(firstStart));
    const QByteArray before = readRaw();
    Values big = firstStart;
    for (auto &[name, text] : big) {
        if (name.startsWith(QStringLiteral("favorite")))
            text = QString(SettingsStore::MaxValueLength, QChar(0x0151)); // ő
    }
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(scratch));

    const pid_t pid = fork();
    ASSERT_NE(pid, -1);
    if (pid == 0) {
        qputenv("TMPDIR", scratch.toLocal8Bit());
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(before.size() * 2), rlim_t(before.size() * 2)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(3);
        _exit(SettingsStore(path()).save(big) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must report its failure";
    EXPECT_EQ(readRaw(), before);

    SettingsStore store(path());
    ASSERT_TRUE(store.save(big));
    ASSERT_TRUE(store.open());
    EXPECT_EQ(readAll(store), big);
}

// Waits for one byte from the child, at most ten seconds.
bool awaitByte(int fd)
{
    pollfd watch{fd, POLLIN, 0};
    char byte = 0;
    return poll(&watch, 1, 10000) == 1 && read(fd, &byte, 1) == 1;
}

// A child saves two complete sets in turn and is killed at a different
// moment of a save in each round; whatever the moment, the file holds one
// complete set. The child reports every finished save, so the moments
// follow the speed of the disk rather than fixed guesses.
TEST_F(SettingsStoreTest, KilledSaveLeavesTheOldOrTheNewSet)
{
    const Values a = hungarian;
    const Values b = [] {
        Values values = firstStart;
        values[3].second = QString(250, QLatin1Char('B')); // a different length too
        return values;
    }();
    ASSERT_TRUE(SettingsStore(path()).save(a));
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(scratch));

    constexpr int rounds = 24;
    constexpr int steps = 8; // kill at 0/8 ... 7/8 of a save
    int seenA = 0, seenB = 0;
    for (int round = 0; round < rounds; ++round) {
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t pid = fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            close(progress[0]);
            qputenv("TMPDIR", scratch.toLocal8Bit());
            alarm(20); // never outlive a test that failed to kill it
            SettingsStore child(path());
            for (;;) {
                for (const Values *values : {&b, &a}) {
                    child.save(*values);
                    if (write(progress[1], "s", 1) != 1)
                        _exit(4);
                }
            }
        }
        close(progress[1]);
        // Two saves done (b, then a), the third (b) under way: time one
        // save and kill at a fraction of it.
        QElapsedTimer timer;
        const bool first = awaitByte(progress[0]);
        timer.start();
        const bool second = first && awaitByte(progress[0]);
        const qint64 saveNs = timer.nsecsElapsed();
        if (second)
            usleep(useconds_t(saveNs / 1000 * (round % steps) / steps));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(progress[0]);
        ASSERT_TRUE(second) << "round " << round << ": the child did not save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;

        SettingsStore reader(path());
        ASSERT_TRUE(reader.open()) << "round " << round;
        const Values got = readAll(reader);
        ASSERT_TRUE(got == a || got == b) << "round " << round << ": torn content\n" << readRaw().toStdString();
        (got == a ? seenA : seenB) += 1;
    }
    RecordProperty("old set", seenA);
    RecordProperty("new set", seenB);
    // Nothing went to the temporary folder, and the lock a killed save left
    // stops no later save.
    EXPECT_EQ(QDir(scratch).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    SettingsStore store(path());
    ASSERT_TRUE(store.save(b));
    ASSERT_TRUE(store.open());
    EXPECT_EQ(readAll(store), b);
}

struct DamagedCase {
    const char *name;
    QByteArray bytes;
    std::optional<QString> varos; // what the damaged file still gives
};

void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }

class DamagedStoreTest : public SettingsStoreTest, public ::testing::WithParamInterface<DamagedCase> { };

// A file with a section line QSettings calls a format error is reported
// once and kept beside as it was; the next save writes it clean.
TEST_P(DamagedStoreTest, ReportedKeptBesideAndReplacedByTheNextSave)
{
    const DamagedCase &c = GetParam();
    writeRaw(c.bytes);
    SettingsStore store(path());
    ASSERT_TRUE(store.open());
    EXPECT_EQ(store.problem(), SettingsStore::Problem::Damaged);
    EXPECT_EQ(store.value(QStringLiteral("varos")), c.varos);
    ASSERT_FALSE(store.backupPath().isEmpty());
    EXPECT_EQ(QFileInfo(store.backupPath()).absolutePath(), QFileInfo(path()).absolutePath());
    {
        QFile backup(store.backupPath());
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), c.bytes);
    }

    ASSERT_TRUE(store.save(hungarian));
    EXPECT_EQ(readAll(store), hungarian);
    SettingsStore reader(path());
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.problem(), SettingsStore::Problem::None);
    EXPECT_EQ(readAll(reader), hungarian);
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("*.bak*")}, QDir::Files).size(), 1)
        << "one backup";
    ASSERT_TRUE(reader.save(firstStart));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStoreTest,
                         ::testing::Values(DamagedCase{"UnclosedGroupLine", "[General\nvaros=Eger\n",
                                                       QStringLiteral("Eger")},
                                           DamagedCase{"UnclosedOtherGroupLine", "[General]\nvaros=Eger\n[Other\nx=1\n",
                                                       QStringLiteral("Eger")}),
                         [](const auto &info) { return std::string(info.param.name); });

// A file swollen by other programs' values is not read at all (its size
// says so before any byte is read): the widget starts with its defaults,
// the file is kept beside, and the first save writes the eleven values
// alone, so no save reads or writes much whatever the file held.
TEST_F(SettingsStoreTest, SwollenFileIsKeptBesideAndSavesStayCheap)
{
    QByteArray bytes = "[General]\n";
    for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i)
        bytes += "foreign_key_" + QByteArray::number(i) + "=some value of another program " + QByteArray::number(i)
               + "\n";
    bytes += "varos=P\xC3\xA9"
             "cs\n";
    writeRaw(bytes);

    SettingsStore store(path());
    EXPECT_FALSE(store.open());
    EXPECT_EQ(store.problem(), SettingsStore::Problem::TooLarge);
    EXPECT_EQ(store.value(QStringLiteral("varos")), std::nullopt);
    ASSERT_FALSE(store.backupPath().isEmpty());
    EXPECT_EQ(QFileInfo(store.backupPath()).size(), bytes.size());

    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(store.save(hungarian));
        EXPECT_LT(timer.elapsed(), 1000) << "save " << i;
        EXPECT_LT(QFileInfo(path()).size(), 4096) << "save " << i;
        EXPECT_EQ(store.lastSaveDropped(), SettingsStore::Dropped::None) << "said by the open, not again";
    }
    SettingsStore reader(path());
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(reader.problem(), SettingsStore::Problem::None);
    EXPECT_EQ(readAll(reader), hungarian);
    {
        QFile backup(store.backupPath());
        ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
        EXPECT_EQ(backup.readAll(), bytes);
    }
}

// A store kept as a symbolic link stays one: the save replaces the file the
// link names.
TEST_F(SettingsStoreTest, SaveThroughASymbolicLinkReplacesItsTarget)
{
    const QString real = dir.filePath(QStringLiteral("dotfiles/Nimbora2.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(real).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path()).absolutePath()));
    writeRawAt(real, "[General]\nvaros=Eger\n");
    ASSERT_TRUE(QFile::link(real, path()));
    ASSERT_TRUE(SettingsStore(path()).save(hungarian));
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    SettingsStore reader(real);
    ASSERT_TRUE(reader.open());
    EXPECT_EQ(readAll(reader), hungarian);
}

} // namespace

// A reading that must leave the folder as it is (the status bar's one-off
// reading) reads what the widget's open reads, and changes nothing: no
// copy of a damaged or swollen file, and what lies beside stays.
struct ReadOnlyCase {
    const char *name;
    QByteArray bytes;
    SettingsStore::Problem problem;
    const char *varos; // what the reading finds: the stored place or the default
};
void PrintTo(const ReadOnlyCase &c, std::ostream *os) { *os << c.name; }

class ReadOnlyOpenTest : public SettingsStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> { };

static QByteArray swollenStore()
{
    QByteArray bytes = "[General]\nvaros=Eger\n";
    for (int i = 0; bytes.size() <= SettingsStore::MaxKeptBytes; ++i)
        bytes += "foreign_key_" + QByteArray::number(i) + "=another program's value\n";
    return bytes;
}

TEST_P(ReadOnlyOpenTest, ReadsTheValuesAndLeavesTheFolderAsItWas)
{
    const ReadOnlyCase &c = GetParam();
    writeRaw(c.bytes);
    const QDir folder = QFileInfo(path()).absoluteDir();
    writeRawAt(folder.filePath(QStringLiteral("Nimbora2.conf.saving-Ab12Cd")), "torn");
    const auto listing = [&] {
        QStringList entries;
        for (const QFileInfo &info : folder.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
            entries.append(QStringLiteral("%1 %2 %3")
                               .arg(info.fileName())
                               .arg(info.size())
                               .arg(info.lastModified().toMSecsSinceEpoch()));
        return entries;
    };
    const QStringList before = listing();

    SettingsStore store(path());
    EXPECT_EQ(store.openReadOnly(), c.problem != SettingsStore::Problem::TooLarge);
    EXPECT_EQ(store.value(QStringLiteral("varos")).value_or(QString::fromUtf8(DefaultVaros)),
              QString::fromUtf8(c.varos));
    EXPECT_EQ(store.problem(), c.problem);
    EXPECT_TRUE(store.backupPath().isEmpty());
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(readRaw(), c.bytes);
    EXPECT_EQ(storedPlace(store), QString::fromUtf8(c.varos));
    EXPECT_EQ(listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadOnlyOpenTest,
    ::testing::Values(ReadOnlyCase{"Sound", "[General]\nvaros=Eger\n", SettingsStore::Problem::None, "Eger"},
                      ReadOnlyCase{"Damaged", "[General\nvaros=Eger\n", SettingsStore::Problem::Damaged, "Eger"},
                      ReadOnlyCase{"Swollen", swollenStore(), SettingsStore::Problem::TooLarge, DefaultVaros}),
    [](const auto &info) { return std::string(info.param.name); });

// The stored place, or the default place when there is none to read.
struct StoredPlaceCase {
    const char *name;
    std::optional<QByteArray> bytes; // nullopt: no file
    const char *place;
};
void PrintTo(const StoredPlaceCase &c, std::ostream *os) { *os << c.name; }

class StoredPlaceTest : public SettingsStoreTest, public ::testing::WithParamInterface<StoredPlaceCase> { };

TEST_P(StoredPlaceTest, IsTheStoredTextOrTheDefault)
{
    const StoredPlaceCase &c = GetParam();
    if (c.bytes)
        writeRaw(*c.bytes);
    SettingsStore store(path());
    EXPECT_EQ(storedPlace(store), QString::fromUtf8(c.place));
    EXPECT_EQ(QFileInfo::exists(path()), c.bytes.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StoredPlaceTest,
    ::testing::Values(StoredPlaceCase{"NoFile", std::nullopt, DefaultVaros},
                      StoredPlaceCase{"Stored",
                                      QByteArray("[General]\nVAROS=P\xC3\xA9"
                                                 "cs\n"),
                                      "Pécs"},
                      StoredPlaceCase{"EmptyText", QByteArray("[General]\nvaros=\n"), ""},
                      StoredPlaceCase{"NotStored", QByteArray("[General]\ntheme=2\n"), DefaultVaros},
                      StoredPlaceCase{"StoredAsAList", QByteArray("[General]\nvaros=a, b\n"), DefaultVaros}),
    [](const auto &info) { return std::string(info.param.name); });
