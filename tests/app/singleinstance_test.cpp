// Who becomes the widget, decided in one process: each claim opens the
// lock file anew, so two claims here contend for it as two processes do.
#include "app/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace nimbora;
using namespace std::chrono_literals;

namespace {

// Here carries this process's own pid, so a holder written as Here is a live process; the host and
// display are fixed strings that the other cases below differ from.
const Whereabouts Here{QStringLiteral("this-host"), QStringLiteral(":5"), static_cast<long long>(::getpid())};

class ClaimTest : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, so it meets no lock left by an earlier test.
    QTemporaryDir dir;
    QString lockPath() const { return dir.filePath(QStringLiteral("Kordex/Nimbora2.lock")); }
    QStringList lockPaths() const { return {lockPath()}; }

    // No widget window anywhere; records what it was asked.
    int searches = 0;
    std::optional<unsigned long> broughtForward;
    // The window search always answers 0, which the tests treat as no window, and it counts its
    // calls. Bringing forward records the id it is given, so a test can check that it was never
    // called.
    RunningWidget noWindow()
    {
        return {[this] {
                    ++searches;
                    return 0UL;
                },
                [this](unsigned long w) { broughtForward = w; }};
    }
};

TEST_F(ClaimTest, TheFirstStartTakesTheLockAndASecondCannot)
{
    ASSERT_TRUE(dir.isValid());
    const StartClaim first = claimWidget(lockPaths(), Here, noWindow(), 0ms);
    EXPECT_TRUE(first.becomeWidget);
    EXPECT_NE(first.lock, nullptr);

    // With a zero wait the second claim gives up at once. It gets no lock and, having found no
    // window, brings nothing forward.
    const StartClaim second = claimWidget(lockPaths(), Here, noWindow(), 0ms);
    EXPECT_FALSE(second.becomeWidget) << "two widgets from one lock";
    EXPECT_EQ(second.lock, nullptr);
    EXPECT_FALSE(broughtForward);
}

TEST_F(ClaimTest, AStartWaitingOnTheLockHandsOverToTheWindowThatAppears)
{
    const StartClaim holder = claimWidget(lockPaths(), Here, noWindow(), 0ms);
    ASSERT_TRUE(holder.becomeWidget);

    int asked = 0;
    std::optional<unsigned long> forward;
    // The search finds nothing twice and a window on the third call. The 5s wait lets the waiter
    // keep searching until then, and it hands over to that window instead of becoming the widget.
    const RunningWidget windowLater{[&] { return ++asked < 3 ? 0UL : 0x2a00001UL; },
                                    [&](unsigned long w) { forward = w; }};
    const StartClaim waiter = claimWidget(lockPaths(), Here, windowLater, 5s);
    EXPECT_FALSE(waiter.becomeWidget);
    EXPECT_EQ(forward, 0x2a00001UL);
}

TEST_F(ClaimTest, TheLockIsFreeAgainOnceItsHolderLetsGo)
{
    // The claim sits in an optional so the search callback can destroy it mid-wait; the test
    // expects that destroying a StartClaim frees its lock.
    std::optional<StartClaim> holder = claimWidget(lockPaths(), Here, noWindow(), 0ms);
    ASSERT_TRUE(holder->becomeWidget);

    // The holder ends while the second start is waiting: its next try
    // takes the lock.
    int asked = 0;
    const RunningWidget holderEnds{[&] {
                                       // On the second search the holder is dropped, so the try
                                       // that follows finds the lock free, and the waiter becomes
                                       // the widget with a lock of its own.
                                       if (++asked == 2)
                                           holder.reset();
                                       return 0UL;
                                   },
                                   [](unsigned long) {}};
    const StartClaim next = claimWidget(lockPaths(), Here, holderEnds, 5s);
    EXPECT_TRUE(next.becomeWidget);
    EXPECT_NE(next.lock, nullptr);
    EXPECT_GE(asked, 2);
}

TEST_F(ClaimTest, AFolderThatTakesNoLockLeavesTheDecisionToTheSearch)
{
    // /proc takes no new files: no lock, and no window found either.
    const StartClaim claim = claimWidget({QStringLiteral("/proc/nimbora-test/Nimbora2.lock")}, Here, noWindow(), 0ms);
    EXPECT_TRUE(claim.becomeWidget);
    EXPECT_EQ(claim.lock, nullptr);
    EXPECT_TRUE(claim.lockPath.isEmpty()) << "the start must say it took no lock";
    EXPECT_EQ(searches, 1);
}

// Places that take no lock, before one that does: the lock falls back to
// the first place that takes it, and a second start meets it there.
TEST_F(ClaimTest, TheLockFallsBackPastPlacesThatTakeNone)
{
    // A folder at the lock's name and the place under /proc both refuse a lock, so the claim goes
    // on down the list to fallback. The second claim meets the lock there, and because its holder
    // is Here it is not reported as elsewhere.
    const QString folderInTheWay = dir.filePath(QStringLiteral("Kordex/Nimbora2.lock"));
    ASSERT_TRUE(QDir().mkpath(folderInTheWay));
    const QString fallback = dir.filePath(QStringLiteral("runtime/Nimbora2-x.lock"));
    const QStringList paths{folderInTheWay, QStringLiteral("/proc/nimbora-test/Nimbora2.lock"), fallback};

    const StartClaim first = claimWidget(paths, Here, noWindow(), 0ms);
    EXPECT_TRUE(first.becomeWidget);
    EXPECT_NE(first.lock, nullptr);
    EXPECT_EQ(first.lockPath, fallback);

    const StartClaim second = claimWidget(paths, Here, noWindow(), 0ms);
    EXPECT_FALSE(second.becomeWidget) << "two widgets from one fallen-back lock";
    EXPECT_EQ(second.lockPath, fallback);
    EXPECT_FALSE(second.runningElsewhere);
}

// The holder writes where it runs into the lock; a start that cannot see
// its window (another display, another host) says so at once instead of
// waiting for a window that cannot appear here.
TEST_F(ClaimTest, AHolderOnAnotherDisplayIsToldAtOnce)
{
    struct Case {
        const char *what;
        Whereabouts holder;
        bool elsewhere;
    };
    // A holder on another display of this host, or on another host, cannot show its window here,
    // while one on this display can. The elsewhere cases allow 20s but must return within 5s; the
    // same-display case waits its 300ms and gives up, having found no window.
    const Case cases[] = {
        {"another display", {Here.host, QStringLiteral(":7"), Here.pid}, true},
        {"another host", {QStringLiteral("other-host"), Here.display, 1}, true},
        {"this display", Here, false},
    };
    for (const Case &c : cases) {
        // Each case has its own folder, and its holder lives only to the end of the iteration, so
        // the cases never meet each other's locks.
        QTemporaryDir own;
        const QStringList paths{own.filePath(QStringLiteral("Nimbora2.lock"))};
        const StartClaim holder = claimWidget(paths, c.holder, noWindow(), 0ms);
        ASSERT_TRUE(holder.becomeWidget) << c.what;

        const auto started = std::chrono::steady_clock::now();
        const StartClaim claim = claimWidget(paths, Here, noWindow(), c.elsewhere ? 20s : 300ms);
        EXPECT_FALSE(claim.becomeWidget) << c.what;
        EXPECT_EQ(bool(claim.runningElsewhere), c.elsewhere) << c.what;
        if (c.elsewhere) {
            EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.what << ": not told promptly";
            EXPECT_EQ(claim.runningElsewhere->display, c.holder.display) << c.what;
            EXPECT_EQ(claim.runningElsewhere->host, c.holder.host) << c.what;
            EXPECT_EQ(claim.runningElsewhere->pid, c.holder.pid) << c.what;
        }
    }
}

// What an earlier holder of this host left in the file, a process that
// has ended, is no widget: the start takes the lock it left.
TEST_F(ClaimTest, WordsOfAnEndedHolderAreNotTakenForARunningWidget)
{
    const QStringList paths = lockPaths();
    {
        // The pid is taken for one that has ended. Leaving the block drops that claim, but its
        // words stay in the file with display :7; from a live holder those words would mean a
        // widget on another display. The next start must take the lock and write its own words
        // over them.
        const Whereabouts ended{Here.host, QStringLiteral(":7"), 0x7ffffff0};
        const StartClaim gone = claimWidget(paths, ended, noWindow(), 0ms);
        ASSERT_TRUE(gone.becomeWidget);
    }
    const StartClaim next = claimWidget(paths, Here, noWindow(), 0ms);
    EXPECT_TRUE(next.becomeWidget);
    QFile file(lockPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Whereabouts written = Whereabouts::fromText(QString::fromUtf8(file.readAll()));
    EXPECT_EQ(written.display, Here.display);
    EXPECT_EQ(written.pid, Here.pid);
}

// What stands at the lock's name beside the settings. Only a lock as a start
// leaves it is taken; anything else (a link, a second name of a file, a
// document) is left as it is, and the starts meet at the next place.
struct PlantedLockCase {
    const char *name;
    // The six things planted at the lock's name are symbolic links to a document and to the
    // settings, a hard link to the document, a copy of the document, an empty file, and the words
    // of an ended holder. Only the last two are taken as locks.
    enum Kind { LinkToDocument, LinkToSettings, SecondNameOfDocument, Document, EmptyLock, EndedHoldersLock } kind;
    bool taken;
};
void PrintTo(const PlantedLockCase &c, std::ostream *os) { *os << c.name; }

class PlantedLockTest : public ClaimTest, public ::testing::WithParamInterface<PlantedLockCase> { };

TEST_P(PlantedLockTest, OnlyALockIsTakenAndNothingElseIsWrittenInto)
{
    const PlantedLockCase &c = GetParam();
    const QString document = dir.filePath(QStringLiteral("document.txt"));
    const QString settings = dir.filePath(QStringLiteral("Kordex/Nimbora2.conf"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Kordex"))));
    // put reports success only if the file opened and every byte was written.
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const QByteArray documentBytes = "a document of the user's\n";
    const QByteArray settingsBytes = "[General]\nvaros=Eger\n";
    ASSERT_TRUE(put(document, documentBytes));
    ASSERT_TRUE(put(settings, settingsBytes));
    switch (c.kind) {
    case PlantedLockCase::LinkToDocument: ASSERT_TRUE(QFile::link(document, lockPath())); break;
    case PlantedLockCase::LinkToSettings: ASSERT_TRUE(QFile::link(settings, lockPath())); break;
    case PlantedLockCase::SecondNameOfDocument:
        // ::link makes a hard link, a second name of the same file, whereas QFile::link above
        // makes a symbolic one; a zero return means it was made.
        ASSERT_EQ(::link(QFile::encodeName(document).constData(), QFile::encodeName(lockPath()).constData()), 0);
        break;
    case PlantedLockCase::Document: ASSERT_TRUE(put(lockPath(), documentBytes)); break;
    case PlantedLockCase::EmptyLock: ASSERT_TRUE(put(lockPath(), QByteArray())); break;
    case PlantedLockCase::EndedHoldersLock:
        ASSERT_TRUE(put(lockPath(), Whereabouts{Here.host, QStringLiteral(":7"), 0x7ffffff0}.toText().toUtf8()));
        break;
    }
    const QString fallback = dir.filePath(QStringLiteral("runtime/Nimbora2-x.lock"));
    const QStringList paths{lockPath(), fallback};

    // When the planted thing is refused, both claims meet at the fallback. Either way the second
    // finds the first's lock and must not become a widget.
    const StartClaim first = claimWidget(paths, Here, noWindow(), 0ms);
    EXPECT_TRUE(first.becomeWidget);
    EXPECT_EQ(first.lockPath, c.taken ? lockPath() : fallback);
    const StartClaim second = claimWidget(paths, Here, noWindow(), 0ms);
    EXPECT_FALSE(second.becomeWidget) << "two widgets";
    EXPECT_EQ(second.lockPath, first.lockPath);

    // The claims must not have written into the document or the settings through a link, nor
    // truncated either file.
    QFile d(document), s(settings);
    ASSERT_TRUE(d.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
    EXPECT_EQ(d.readAll(), documentBytes);
    EXPECT_EQ(s.readAll(), settingsBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PlantedLockTest,
    ::testing::Values(PlantedLockCase{"LinkToADocument", PlantedLockCase::LinkToDocument, false},
                      PlantedLockCase{"LinkToTheSettings", PlantedLockCase::LinkToSettings, false},
                      PlantedLockCase{"SecondNameOfADocument", PlantedLockCase::SecondNameOfDocument, false},
                      PlantedLockCase{"ADocumentInItsPlace", PlantedLockCase::Document, false},
                      PlantedLockCase{"AnEmptyLockOfAnEarlierStart", PlantedLockCase::EmptyLock, true},
                      PlantedLockCase{"TheLockOfAnEndedHolder", PlantedLockCase::EndedHoldersLock, true}),
    [](const auto &info) { return std::string(info.param.name); });

struct WhereaboutsCase {
    const char *name;
    const char *text;
    bool valid;
};
void PrintTo(const WhereaboutsCase &c, std::ostream *os) { *os << c.name; }

class WhereaboutsTextTest : public ::testing::TestWithParam<WhereaboutsCase> { };

TEST_P(WhereaboutsTextTest, OnlyCompleteWordsCount)
{
    // fromText marks invalid text by an empty host. A host and a numeric pid must both be present,
    // the display may be empty, and text cut before the pid's value counts as no text.
    const Whereabouts w = Whereabouts::fromText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(!w.host.isEmpty(), GetParam().valid);
}

INSTANTIATE_TEST_SUITE_P(Texts, WhereaboutsTextTest,
                         ::testing::Values(WhereaboutsCase{"Complete", "host=h\ndisplay=:1\npid=42\n", true},
                                           WhereaboutsCase{"NoDisplayAtAll", "host=h\ndisplay=\npid=42\n", true},
                                           WhereaboutsCase{"Empty", "", false},
                                           WhereaboutsCase{"CutBeforeThePid", "host=h\ndisplay=:1\npi", false},
                                           WhereaboutsCase{"PidNotANumber", "host=h\ndisplay=:1\npid=x\n", false},
                                           WhereaboutsCase{"NoHost", "host=\ndisplay=:1\npid=42\n", false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(WhereaboutsTest, TheScreenNumberIsNoOtherDisplay)
{
    struct Case {
        const char *display;
        const char *kept;
    };
    // The screen number after the last dot goes, so ":0.1" keeps ":0" and "localhost:10.0" keeps
    // "localhost:10"; an empty DISPLAY gives an empty display.
    for (const Case &c :
         {Case{":0.1", ":0"}, Case{":12", ":12"}, Case{"localhost:10.0", "localhost:10"}, Case{"", ""}}) {
        qputenv("DISPLAY", c.display);
        EXPECT_EQ(Whereabouts::ofThisProcess().display, QString::fromUtf8(c.kept)) << c.display;
    }
    qunsetenv("DISPLAY");
}

// The places the lock may fall back to are the same for every start with
// the same settings, and differ for other settings.
TEST(LockPlacesTest, FallBacksAreNamedAfterTheSettings)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString settings = runtime.filePath(QStringLiteral("config/Kordex/Nimbora2.conf"));
    const QString otherSettings = runtime.filePath(QStringLiteral("other/Kordex/Nimbora2.conf"));
    // The first place is the settings file's own name with .conf changed to .lock. The second lies
    // in the runtime folder under a name that depends on the settings path, so the same settings
    // give the same pair and other settings a different second place.
    const QStringList paths = widgetLockPaths(settings);
    ASSERT_EQ(paths.size(), 2);
    EXPECT_EQ(paths[0], runtime.filePath(QStringLiteral("config/Kordex/Nimbora2.lock")));
    EXPECT_EQ(QFileInfo(paths[1]).absolutePath(), runtime.path());
    EXPECT_EQ(widgetLockPaths(settings), paths);
    const QStringList other = widgetLockPaths(otherSettings);
    ASSERT_EQ(other.size(), 2);
    EXPECT_NE(other[1], paths[1]);

    // Without a runtime folder: the user's own folder in the temporary
    // folder, the lock named alike.
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryDir tmp;
    const QByteArray savedTmp = qgetenv("TMPDIR");
    // QDir::tempPath reads TMPDIR on Unix, so pointing it at a fresh folder isolates this part.
    // The second place then lies in a folder named with the user id, and the lock keeps the same
    // file name it had in the runtime folder.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QStringList without = widgetLockPaths(settings);
    ASSERT_EQ(without.size(), 2);
    EXPECT_EQ(QFileInfo(without[1]).absolutePath(),
              QDir(QDir::tempPath()).filePath(QStringLiteral("nimbora-%1").arg(::getuid())));
    EXPECT_EQ(QFileInfo(without[1]).fileName(), QFileInfo(paths[1]).fileName());
    EXPECT_EQ(widgetLockPaths(settings), without);
    EXPECT_NE(widgetLockPaths(otherSettings)[1], without[1]);
    qputenv("TMPDIR", savedTmp);
}

} // namespace

// In the temporary folder, which all users share, a folder of the lock's
// name that another user could have put there is never used.
TEST(LockPlacesTest, APlantedFolderInTheTemporaryFolderIsNotUsed)
{
    QTemporaryDir tmp, elsewhere;
    qunsetenv("XDG_RUNTIME_DIR");
    // An optional tells an unset TMPDIR from an empty one, so the variable can be put back exactly
    // as it was.
    const std::optional<QByteArray> savedTmp = qEnvironmentVariableIsSet("TMPDIR")
                                                 ? std::optional<QByteArray>(qgetenv("TMPDIR"))
                                                 : std::nullopt;
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    const QString own = tmp.filePath(QStringLiteral("nimbora-%1").arg(::getuid()));
    const QString settings = elsewhere.filePath(QStringLiteral("Kordex/Nimbora2.conf"));

    struct Case {
        const char *what;
        std::function<void()> plant;
        bool used;
    };
    // Each case plants something at the per-user folder's name before the places are asked for,
    // and only when nothing is there is the folder made and used. 0x7777 sets every permission bit
    // for owner, user, group and others.
    const Case cases[] = {
        {"none there: made", [] {}, true},
        {"a link to another folder", [&] { QFile::link(elsewhere.path(), own); }, false},
        {"a folder others may write to",
         [&] {
             QDir().mkpath(own);
             QFile::setPermissions(own, QFileDevice::Permissions(0x7777));
         },
         false},
        {"a file",
         [&] {
             QFile f(own);
             f.open(QIODevice::WriteOnly);
         },
         false},
    };
    for (const Case &c : cases) {
        c.plant();
        const QStringList paths = widgetLockPaths(settings);
        // A refused folder leaves either fewer than two places or a second place outside it. A
        // folder that was made must grant group and others nothing, and the 0x0077 mask covers all
        // of those bits.
        EXPECT_EQ(paths.size() == 2 && paths[1].startsWith(own + u'/'), c.used)
            << c.what << ": " << paths.join(u' ').toStdString();
        if (c.used) {
            EXPECT_EQ(QFileInfo(own).permissions() & 0x0077, 0) << c.what;
        }
        // Between them the three removals clear a file or link, a folder with its contents, and an
        // empty folder, so the next case starts with nothing planted.
        QFile::remove(own);
        QDir(own).removeRecursively();
        QDir().rmdir(own);
    }
    if (savedTmp)
        qputenv("TMPDIR", *savedTmp);
    else
        qunsetenv("TMPDIR");
}
