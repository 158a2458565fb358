/*
 * Drives the real application end to end against the host simulator, which runs as a child process
 * on a pseudo-terminal. Each check compares what the program shows, stores and exports with what
 * the simulated delegates pressed. start writes name lists and settings, launches the simulator,
 * logs in and reaches the main window. runCycle then runs a fixed sequence of steps and records
 * resident-memory growth per kind of step. The truth comes from "truth #" lines in the simulator's
 * log, read incrementally, and from its "show" output. Every check goes through compare, which
 * counts it and notes differences in the current cycle's figures; countBoxes classifies the
 * message boxes recorded by the scripted dialogs.
 */
#include "Rehearsal.h"
#include "CsvRows.h"

#include "widgets/StringGrid.h"
#include "app/LoginDialog.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/Tessaro.h"
#include "base/SharedState.h"
#include "base/Timing.h"
#include "camera/CameraPage.h"
#include "control/SystemSetPage.h"
#include "control/SeatMapWindow.h"
#include "link/Commands.h"
#include "link/HostLink.h"
#include "app/PortDialog.h"
#include "proceedings/FilePage.h"
#include "proceedings/LineCheckPage.h"
#include "proceedings/MeetingRecord.h"
#include "proceedings/SignInPage.h"
#include "proceedings/ResultWindow.h"
#include "proceedings/VotePage.h"
#include "screen/ScreenPage.h"
#include "screen/SlideView.h"
#include "screen/AudienceWindow.h"
#include "store/DataModule.h"
#include "store/IniFile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <malloc.h>

namespace {

// Padding that prefixes the sign-in grid's state cells; signIn compares cells against this
// followed by the language label.
const QString kPad = QStringLiteral("   ");

// Text of a language-file key, so the checks follow the program's current language.
QString lang(const char *section, const char *key)
{
    return ReadLangText(QString::fromLatin1(section), QString::fromLatin1(key));
}

// Returns the tool's stdout, or an empty string if it does not finish within 120 s or exits
// non-zero. An empty text then makes the dependent checks report the value as missing.
QString runTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Removes every whitespace character, so line breaks and spacing that differ between exports do
// not affect matching.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// "label value" with no further digit after the value: 1 is not found in 12.
bool holdsCount(const QString &text, const QString &labelAndValue)
{
    // The lookahead forbids a digit right after the value: "Yes:1" matches in "Yes:1No:2" but not
    // in "Yes:12". Both sides are squeezed first, so spaces on either side do not matter.
    const QRegularExpression re(QRegularExpression::escape(squeezed(labelAndValue)) + QStringLiteral("(?!\\d)"));
    return re.match(squeezed(text)).hasMatch();
}

// content.xml is taken from the archive with unzip -p, and every tag is replaced by a newline.
// Only &amp; is unescaped; other entities stay as written.
QString odtText(const QString &file)
{
    QString xml = runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("content.xml")});
    xml.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral("\n"));
    xml.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return xml;
}

// -raw keeps the text in content-stream order and "-" sends it to stdout. Pages come separated by
// form feeds, which RecordPdfText relies on.
QString pdfText(const QString &file)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 file, QStringLiteral("-")});
}



// Fault names sent with the simulator's "fault" command. runBallot picks one with random(5), so
// there must be exactly five.
const char *const kFaults[] = {"garbage", "short", "split", "noreply", "badcheck"};
// Written as the candidate list in start and expected in this order in the shown election results.
const char *const kCandidates[5] = {"王芳", "李强", "陈静", "赵磊", "孙悦"};
// cameraReadBack sends kCameraSpeeds[speed] to the simulator and expects the speed combo at index
// speed, so this order must match the combo's.
const int kCameraSpeeds[7] = {1200, 2400, 4800, 9600, 19200, 38400, 57600};

// At a resolution of 72, a 254 × 142.875 mm page measures 720 × 405 units, the rectangle each of
// the three pages fills.
void writeDeck(const QString &file)
{
    QPdfWriter w(file);
    w.setPageSize(QPageSize(QSizeF(254, 142.875), QPageSize::Millimeter));
    w.setResolution(72);
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&w);
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            w.newPage();
        p.fillRect(QRect(0, 0, 720, 405), QColor(20, 40, 120));
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 720, 405), Qt::AlignCenter, QStringLiteral("Slide %1").arg(i));
    }
}

} // namespace

// Joins all pages' text after dropping each page's trailing blank lines and its last line when
// that line is only digits (the page number). Example: a page "A\nB\n3\n\n" contributes "A" and
// "B".
QString RecordPdfText(const QString &pdf)
{
    const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
    QStringList out;
    for (const QString &page : pages) {
        QStringList lines = page.split(QLatin1Char('\n'));
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        // The page number closes each page's text.
        static const QRegularExpression number(QStringLiteral("^\\d+$"));
        if (!lines.isEmpty() && number.match(lines.last().trimmed()).hasMatch())
            lines.removeLast();
        out << lines;
    }
    return out.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- figures

std::optional<SimTruth> SimTruth::parse(const QString &line)
{
    // Matches lines like "truth #N ...: keys a b c d e, no key n, signed in s, points p", with any
    // text after the points in capture 10. Other lines give nullopt.
    static const QRegularExpression re(QStringLiteral(
        "truth #(\\d+) .*: keys (\\d+) (\\d+) (\\d+) (\\d+) (\\d+), no key (\\d+), signed in (\\d+), points (\\d+)(.*)$"));
    const QRegularExpressionMatch m = re.match(line);
    if (!m.hasMatch())
        return std::nullopt;
    SimTruth t;
    t.number = m.captured(1).toInt();
    for (int i = 0; i < 5; ++i)
        t.keys[size_t(i)] = m.captured(2 + i).toInt();
    t.noKey = m.captured(7).toInt();
    t.signedIn = m.captured(8).toInt();
    t.points = m.captured(9).toInt();
    // The truth counts as taken during an open ballot unless its tail says "not running".
    t.wasOpen = !m.captured(10).contains(QLatin1String("not running"));
    return t;
}

// Field-wise sum used to add each cycle into m_totals, with notes appended. A counter left out
// here would be missing from the totals.
RehearsalFigures &RehearsalFigures::operator+=(const RehearsalFigures &o)
{
    cycles += o.cycles;
    ballots += o.ballots;
    compared += o.compared;
    differing += o.differing;
    storedWrong += o.storedWrong;
    faulted += o.faulted;
    refused += o.refused;
    split += o.split;
    lost += o.lost;
    errorBoxes += o.errorBoxes;
    stalls += o.stalls;
    notes += o.notes;
    return *this;
}

// cycles and notes are not part of the summary line.
QString RehearsalFigures::summary() const
{
    return QStringLiteral("ballots %1, compared %2, differing %3 (stored wrong %4), faulted %5 (refused %6), "
                          "replies split %7, lost %8, error boxes %9, stalls %10")
        .arg(ballots).arg(compared).arg(differing).arg(storedWrong).arg(faulted).arg(refused)
        .arg(split).arg(lost).arg(errorBoxes).arg(stalls);
}

// malloc_trim(0) first hands free heap back to the system, so rssKb reflects memory still in use.
// Fields keep their defaults if /proc/self/status cannot be read.
ProcessSample ProcessSample::now()
{
    malloc_trim(0);
    ProcessSample s;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                s.rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
            else if (line.startsWith("Threads:"))
                s.threads = line.mid(8).trimmed().toInt();
        }
    }
    s.openFiles = int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
    return s;
}

// ---------------------------------------------------------------- set-up

Rehearsal::Rehearsal(const RehearsalOptions &options, Printer print)
    : m_options(options), m_print(std::move(print)), m_rand(options.seed * 2654435761u + 1)
{
}

// The application is destroyed first, while the simulator still serves the line. The simulator is
// then asked to quit through its stdin and killed if it is not gone within 3 s. The timing scale
// is reset to 1.0 last.
Rehearsal::~Rehearsal()
{
    m_app.reset();
    if (m_sim.state() != QProcess::NotRunning) {
        m_sim.write("quit\n");
        if (!m_sim.waitForFinished(3000)) {
            m_sim.kill();
            m_sim.waitForFinished(3000);
        }
    }
    Timing::setScale(1.0);
}

// Deterministic, so one seed reproduces a whole run. The state advances on every call, even for
// below <= 0, which returns 0. The value is taken from bit 8 upward, modulo below.
int Rehearsal::random(int below)
{
    m_rand = m_rand * 1103515245u + 12345u;
    return below <= 0 ? 0 : int((m_rand >> 8) % quint32(below));
}

// The 30 ms wait processes events, so both the simulator and the application can react before the
// next GUI step.
void Rehearsal::sim(const QString &command)
{
    m_sim.write(command.toUtf8() + '\n');
    m_sim.waitForBytesWritten(1000);
    QTest::qWait(30);
}

// Earlier output is discarded so only the reply to this "show" is collected. The wait ends at
// "replies:" or after 5 s; the caller gets whatever arrived, which may be partial.
QString Rehearsal::simShow()
{
    m_sim.readAllStandardOutput();
    m_sim.write("show\n");
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains("replies:") && clock.elapsed() < 5000) {
        QTest::qWait(20);
        out += m_sim.readAllStandardOutput();
    }
    return QString::fromUtf8(out);
}

// Used only in notes. The start may fall in the middle of a line.
QString Rehearsal::simLogTail(int bytes) const
{
    QFile log(m_simLogFile);
    if (!log.open(QIODevice::ReadOnly))
        return QString();
    if (log.size() > bytes)
        log.seek(log.size() - bytes);
    return QString::fromUtf8(log.readAll());
}

// Offset 100 with 50 new bytes whose last newline is at index 39: the lines in bytes 100..138 are
// parsed and the offset becomes 140.
void Rehearsal::readLog()
{
    QFile log(m_simLogFile);
    if (!log.open(QIODevice::ReadOnly) || log.size() <= m_logOffset)
        return;
    log.seek(m_logOffset);
    const QByteArray bytes = log.readAll();
    // Only whole lines; a line being written is read next time.
    const qsizetype end = bytes.lastIndexOf('\n');
    if (end < 0)
        return;
    m_logOffset += end + 1;
    for (const QByteArray &line : bytes.left(end).split('\n'))
        if (line.contains("truth #"))
            if (const auto t = SimTruth::parse(QString::fromUtf8(line)))
                m_truths << *t;
}

// Returns the truth of the latest ballot stop, polling the log up to 20 times at 50 ms. Truth
// numbers rise with each stop, so a gap since m_lastTruth means the host saw extra stops, which
// are noted. Example: last was 4 and the log ends at 6, giving one extra stop and returning #6.
// Earlier collected truths are dropped.
std::optional<SimTruth> Rehearsal::newTruth()
{
    // The stop reaches the simulator before its reply: its line is there by now,
    // but give a slow disk a moment.
    for (int i = 0; i < 20; ++i) {
        readLog();
        if (!m_truths.isEmpty() && m_truths.last().number > m_lastTruth)
            break;
        QTest::qWait(50);
    }
    if (m_truths.isEmpty() || m_truths.last().number <= m_lastTruth)
        return std::nullopt;
    const int skipped = m_truths.last().number - m_lastTruth - 1;
    if (skipped > 0)
        note(QStringLiteral("%1 stop(s) more than the ballot's reached the host").arg(skipped));
    m_lastTruth = m_truths.last().number;
    const SimTruth t = m_truths.last();
    m_truths.clear();
    return t;
}

// Events run while waiting. A timeout counts one stall and writes a note, so callers only decide
// whether to go on.
bool Rehearsal::waitFor(const std::function<bool()> &condition, int ms, const QString &what)
{
    if (QTest::qWaitFor(condition, ms))
        return true;
    ++m_cycle.stalls;
    note(QStringLiteral("stalled: %1").arg(what));
    return false;
}

// Notes carry the cycle number, stay in the figures and are printed at once.
void Rehearsal::note(const QString &text)
{
    const QString line = QStringLiteral("cycle %1: %2").arg(m_cycleNo).arg(text);
    m_cycle.notes << line;
    m_print(QStringLiteral("  ! ") + line);
}

// Exact string equality. Every call counts one check; only a mismatch counts as differing, and
// stored marks it as a wrong stored result. Callers build both sides in the same format.
void Rehearsal::compare(const QString &what, const QString &shown, const QString &truth, bool stored)
{
    ++m_cycle.compared;
    if (shown == truth)
        return;
    ++m_cycle.differing;
    if (stored)
        ++m_cycle.storedWrong;
    note(QStringLiteral("%1 differs: program %2, delegates %3").arg(what, shown, truth));
}

// Returns false on any failed step, and the cycles should not run then. The settings are written
// before the application object exists, so it reads them when it starts. COM1 is pointed at the
// link only after the simulator has printed its port line, which is when the link exists.
bool Rehearsal::start()
{
    Timing::setScale(m_options.timeScale);
    m_data = std::make_unique<TestData>();
    // Names for every unit and five named candidates.
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SignInNameEnb"), QStringLiteral("1"));
    WriteIniText(Files::NameList, QStringLiteral("NameEnb"), QStringLiteral("SeleNameEnb"), QStringLiteral("1"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("CellNamList"), QStringLiteral("CellListName-A"));
    WriteIniText(Files::NameList, QStringLiteral("SeleNamList"), QStringLiteral("SeleNamList"), QStringLiteral("SeleListName-A"));
    // At most 250 unit names are written whatever the unit count; the number is padded to two
    // digits, e.g. 7 gives 07.
    for (int unit = 1; unit <= m_options.units && unit <= 250; ++unit)
        WriteIniText(Files::NameList, QStringLiteral("CellListName-A"), QString::number(unit),
                     QStringLiteral("代表%1").arg(unit, 2, 10, QLatin1Char('0')));
    WriteIniText(Files::NameList, QStringLiteral("SeleListName-A"), QStringLiteral("Num"), QStringLiteral("5"));
    for (int i = 0; i < 5; ++i)
        WriteIniText(Files::NameList, QStringLiteral("SeleListName-A"), QString::number(i + 1), QString::fromUtf8(kCandidates[i]));
    const QString units = QString::number(m_options.units);
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("SysMuch"), units);
    WriteIniText(Files::Settings, QStringLiteral("SysSet"), QStringLiteral("MustCome"), units);

    m_simLogFile = m_work.filePath(QStringLiteral("hostsim.log"));
    const QString link = m_work.filePath(QStringLiteral("ttyHOST"));
    m_sim.setProgram(TestData::binaryDir() + QStringLiteral("/tools/hostsim/tessaro-hostsim"));
    m_sim.setArguments({QStringLiteral("--link"), link, QStringLiteral("--log"), m_simLogFile, QStringLiteral("--units"),
                        units, QStringLiteral("--seed"), QString::number(m_options.seed)});
    m_sim.start();
    if (!m_sim.waitForStarted(5000) || !m_sim.waitForReadyRead(5000)) {
        m_print(QStringLiteral("the host simulator did not start: ") + m_sim.program());
        return false;
    }
    if (!m_sim.readLine().startsWith("PTY ")) {
        m_print(QStringLiteral("the host simulator gave no line"));
        return false;
    }
    WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM1"), link);
    // COM2 points to a path in the work directory that this code never creates.
    WriteIniText(Files::Settings, QStringLiteral("PortMap"), QStringLiteral("COM2"), m_work.filePath(QStringLiteral("none")));

    m_app = std::make_unique<Tessaro>();
    Tessaro &app = *m_app;
    app.start();
    auto *password = app.login().findChild<QLineEdit *>(QStringLiteral("Edit_PassWard"));
    if (!password)
        return false;
    // Return on the password field submits the log-in with whatever the field holds. The port
    // dialog's OK then opens the ports, and HostReady waits for the host's hello.
    QTest::keyClick(password, Qt::Key_Return);
    if (!app.portDialog().isVisible())
        return false;
    QTest::mouseClick(app.portDialog().findChild<QPushButton *>(QStringLiteral("BitBtn_OK")), Qt::LeftButton);
    if (!waitFor([&] { return app.state().HostReady; }, 10000, QStringLiteral("the host's hello")))
        return false;
    QTest::mouseClick(app.splash().findChild<QLabel *>(QStringLiteral("Image")), Qt::LeftButton);
    if (!app.mainWindow().isVisible())
        return false;
    // A language code is filled in when missing, because later checks test it for "1".
    if (app.state().LanguageCode.isEmpty())
        app.state().LanguageCode = ReadLangText(QStringLiteral("Public"), QStringLiteral("Language"));
    writeDeck(m_work.filePath(QStringLiteral("deck.pdf")));
    // The automatic delegates run for the whole session except while seatMap switches them off.
    sim(QStringLiteral("auto on"));
    // Boxes from start-up are consumed here and their counts are discarded by the reset that
    // follows, so cycle 1 does not count them.
    countBoxes();
    m_cycle = RehearsalFigures();
    return true;
}

// ---------------------------------------------------------------- the cycle

RehearsalFigures Rehearsal::runCycle(int cycle)
{
    m_cycleNo = cycle;
    m_cycle = RehearsalFigures();
    m_cycle.cycles = 1;
    m_cycleResults.clear();

    // Resident memory each kind of step leaves behind, free heap returned first.
    const auto step = [this](const QString &name, const std::function<void()> &run) {
        malloc_trim(0);
        const qint64 before = ProcessSample::now().rssKb;
        run();
        malloc_trim(0);
        m_stepGrowth[name] += ProcessSample::now().rssKb - before;
    };
    step(QStringLiteral("reset"), [this] { resetMeeting(); });
    step(QStringLiteral("line check"), [this] { lineCheck(); });
    step(QStringLiteral("sign-in"), [this] {
        signIn(true);
        signIn(false);
    });

    QList<BallotPlan> plans;
    // The last plan of the full list takes cycle % 2, so odd and even cycles run it differently.
    if (m_options.shortCycle) {
        plans = {{0, false, 0, true}, {0, true, 1, false}, {2, false, 0, false}, {3, false, 1, false},
                 {5, false, 0, false}, {6, true, 0, false}};
    } else {
        plans = {{0, false, 0, true}, {0, true, 0, false}, {0, false, 1, false}, {0, true, 1, false},
                 {1, false, 0, false}, {2, false, 1, false}, {3, false, 0, false}, {4, false, 0, false},
                 {5, false, 0, false}, {5, false, 1, false}, {6, false, 0, false}, {6, true, cycle % 2, false}};
    }
    for (const BallotPlan &plan : plans) {
        step(QStringLiteral("ballots"), [&] { ballot(plan); });
        // Counting after each ballot attributes each box to the cycle that raised it.
        countBoxes();
    }
    step(QStringLiteral("seat map"), [this] { seatMap(); });
    step(QStringLiteral("camera"), [this] { cameraReadBack(); });
    step(QStringLiteral("slides"), [this] { slides(); });
    step(QStringLiteral("state query"), [this] { stateQuery(); });
    step(QStringLiteral("backup"), [this] { backup(); });
    step(QStringLiteral("meeting record"), [this] { meetingRecord(); });
    countBoxes();

    // The dialog records and the seen index are reset together, so countBoxes restarts at zero
    // next cycle.
    m_dialogs.clear();
    m_boxesSeen = 0;
    m_totals += m_cycle;
    return m_cycle;
}

// Each box is classified once. Text holding the incomplete-reply message counts as a split reply,
// and an empty message disables that class. A warning holding "Err" or "Er56" counts as a lost
// reply. Any other error or warning counts as an error box and is noted; questions are not
// counted.
void Rehearsal::countBoxes()
{
    const QString incomplete = lang("PageVote", "MsgReplyIncomplete");
    for (; m_boxesSeen < m_dialogs.shown.size(); ++m_boxesSeen) {
        const ScriptedDialogs::Shown &box = m_dialogs.shown.at(m_boxesSeen);
        const bool reportsIncomplete = !incomplete.isEmpty() && box.text.contains(incomplete);
        if (reportsIncomplete) {
            ++m_cycle.split;
        } else if (box.kind == QLatin1String("warning")
                   && (box.text.contains(QLatin1String("Err")) || box.text.contains(QLatin1String("Er56")))) {
            ++m_cycle.lost;
        } else if (box.kind == QLatin1String("error") || box.kind == QLatin1String("warning")) {
            ++m_cycle.errorBoxes;
            note(QStringLiteral("%1 box: %2 %3").arg(box.kind, box.title, box.text.simplified()));
        }
    }
}

// Deletes every proposal left from earlier meetings, with the confirmation's "yes" queued before
// the click. With none present nothing is clicked or queued, so no stale answer waits for a later
// dialog.
void Rehearsal::resetMeeting()
{
    MainWindow &vote = m_app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    if (m_app->data().voteFile().recordCount() > 0) {
        m_dialogs.answers.enqueue(true);
        QTest::mouseClick(file.Bitn_ListDeleAll, Qt::LeftButton);
    }
    if (m_app->data().voteFile().recordCount() != 0)
        note(QStringLiteral("the proposals of the last meeting were not deleted"));
}

// All units go on line, then 1 to 3 random units from 2..units go off line; unit 1 stays on.
// Duplicates are removed so the expected count uses distinct units. Example: 40 units and draws 5,
// 5, 17 send "offline 5,17" and expect the label followed by 38.
void Rehearsal::lineCheck()
{
    MainWindow &vote = m_app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_LineCheck"))->trigger();
    sim(QStringLiteral("online 1-%1").arg(m_options.units));
    const int off = 1 + random(3);
    QStringList offline;
    for (int i = 0; i < off; ++i)
        offline << QString::number(2 + random(m_options.units - 1));
    offline.removeDuplicates();
    sim(QStringLiteral("offline ") + offline.join(QLatin1Char(',')));
    LineCheckPage &page = vote.lineCheckPage();
    const QString label = lang("PageCheck", "ViewOnline");
    QTest::mouseClick(page.BitBtn_LineChk, Qt::LeftButton);
    // Waiting also for the link to go idle means the line-check reply has been handled before the
    // label is read.
    if (!waitFor([&] { return page.Label_OnLine->text() != label && m_app->link().OperationTag() == Tag::DoNothing; },
                 20000, QStringLiteral("line check")))
        return;
    compare(QStringLiteral("line check on-line count"), page.Label_OnLine->text(),
            label + QString::number(m_options.units - offline.size()));
    // Everyone back on line for the meeting's ballots.
    sim(QStringLiteral("online 1-%1").arg(m_options.units));
}

// Runs one sign-in and checks both the program's count and the list's signed-in rows against the
// simulator's "show". The pressed range is first 1..4 to last units-4..units; e.g. 40 units with
// draws 2 and 3 give "signin 3-37".
void Rehearsal::signIn(bool realTime)
{
    MainWindow &vote = m_app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Sign"))->trigger();
    SignInPage &page = vote.signInPage();
    SharedState &st = m_app->state();
    page.CheckBox_AutoSignIn->setChecked(realTime);
    if (!waitFor([&] { return page.Btn_SignInStart->isEnabled(); }, 15000, QStringLiteral("sign-in start button")))
        return;
    QTest::mouseClick(page.Btn_SignInStart, Qt::LeftButton);
    // Gives the start time to reach the host before the simulated presses.
    QTest::qWait(300);
    // Most delegates sign in by hand, the automatic ones at random.
    const int first = 1 + random(4);
    const int last = m_options.units - random(5);
    sim(QStringLiteral("signin %1-%2").arg(first).arg(last));
    if (realTime) {
        // The list follows the presses while the sign-in stays open.
        waitFor([&] { return st.SignedInCount > 0; }, 20000, QStringLiteral("real-time sign-in list"));
    } else {
        QTest::qWait(800);
    }
    QTest::mouseClick(page.Btn_SignInStop, Qt::LeftButton);
    if (!waitFor([&] {
            return st.SignInDone && !st.AutoRefreshSignIn && page.Btn_SignInStart->isEnabled()
                   && m_app->link().OperationTag() == Tag::DoNothing;
        },
                 30000, QStringLiteral("sign-in result")))
        return;
    QTest::qWait(200);
    const QString show = simShow();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("sign-in (open|closed), signed in (\\d+)")).match(show);
    if (!m.hasMatch()) {
        note(QStringLiteral("the simulator's show gave no sign-in line"));
        return;
    }
    if (m.captured(1) == QLatin1String("open"))
        note(QStringLiteral("the host's sign-in is still open after the end of the sign-in"));
    compare(realTime ? QStringLiteral("real-time sign-in count") : QStringLiteral("sign-in count"),
            QString::number(st.SignedInCount), m.captured(2));
    // Row 0 is the header; column 2 holds each unit's state.
    int rows = 0;
    const QString yes = kPad + lang("PageSign", "GridLogin");
    for (int r = 1; r < page.StringGrid_SignIn->RowCount(); ++r)
        rows += page.StringGrid_SignIn->Cell(2, r) == yes ? 1 : 0;
    compare(QStringLiteral("sign-in list"), QString::number(rows), m.captured(2));
}

// The save confirmation's "yes" is queued before the click. If afterwards the page does not show
// this title, the proposal with id NextFileId() - 1 is looked up and shown; if it is not found,
// the save is noted as failed. The result is whether the page allows starting a ballot on it.
bool Rehearsal::createProposal(int type, const QString &title)
{
    MainWindow &vote = m_app->mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = vote.filePage();
    file.RichEdit_FileName->setPlainText(title);
    file.RichEdit_FileTxt->setPlainText(title + QStringLiteral(" 的全文"));
    file.ComboBox_FileMode->setCurrentIndex(type);
    m_dialogs.answers.enqueue(true);
    QTest::mouseClick(file.Bitn_SaveFile, Qt::LeftButton);
    if (!file.Btn_SeleVoteList->isEnabled() || file.RichEdit_FileName->toPlainText() != title) {
        // The new proposal is not the selected one: select it by its row.
        DataModule &db = m_app->data();
        const int id = db.NextFileId() - 1;
        if (db.FindProposal(id) != DataModule::FindResult::Found) {
            note(QStringLiteral("proposal '%1' was not stored").arg(title));
            return false;
        }
        file.ShowRecord();
    }
    return file.Btn_SeleVoteList->isEnabled();
}

void Rehearsal::ballot(const BallotPlan &plan)
{
    // Indexed by plan.type, so the type must lie within 0..6.
    static const char *const names[7] = {"表决", "选举3-1", "选举3-3", "选举5-1", "选举5-5", "评分", "评议"};
    const QString title = QStringLiteral("第%1次会议 %2%3%4")
                              .arg(m_cycleNo)
                              .arg(QString::fromUtf8(names[plan.type]))
                              .arg(plan.refresh ? QStringLiteral(" 实时") : QString())
                              .arg(plan.limitIndex ? QStringLiteral(" 限时") : QString());
    if (!createProposal(plan.type, title))
        return;
    MainWindow &vote = m_app->mainWindow();
    QTest::mouseClick(vote.filePage().Btn_SeleVoteList, Qt::LeftButton);
    // Index 3 is where the ballot page must be after selecting the proposal.
    if (vote.pageControl()->currentIndex() != 3) {
        note(QStringLiteral("'%1': the ballot page did not open").arg(title));
        ++m_cycle.stalls;
        return;
    }
    // Faults are drawn only for ballots without real-time refresh, about one in three; a repeated
    // run draws its own chance.
    const bool fault = m_options.faults && !plan.refresh && random(3) == 0;
    if (!runBallot(plan, title, fault))
        return;
    if (plan.again)
        runBallot(plan, title, m_options.faults && random(3) == 0);
    VotePage &page = vote.votePage();
    // Leaves the proposal when the exit button allows it.
    if (page.Btn_ExitVoteFile->isEnabled())
        QTest::mouseClick(page.Btn_ExitVoteFile, Qt::LeftButton);
}

// Returns false when the ballot could not be run or judged (stall, no truth, proposal gone). It
// returns true otherwise, including a spoilt reply that was refused. Whether a new result was
// stored is read from the growth of the proposal's ballot history.
bool Rehearsal::runBallot(const BallotPlan &plan, const QString &title, bool fault)
{
    Tessaro &app = *m_app;
    VotePage &page = app.mainWindow().votePage();
    DataModule &db = app.data();
    const int fileId = page.BallotProposal;
    const int historyBefore = int(db.BallotHistory(fileId).size());
    // Only types 0 and 6 can refresh in real time, so the checkbox stays off for the others
    // whatever the plan says.
    const bool refreshable = plan.type == 0 || plan.type == 6;
    page.CheckBox_AutoBrushVote->setChecked(refreshable && plan.refresh);
    page.ComboBox_LimiTime->setCurrentIndex(plan.limitIndex);
    const int boxesBefore = int(m_dialogs.shown.size());

    if (!waitFor([&] { return page.Btn_VoteStart->isEnabled(); }, 10000, QStringLiteral("'%1': start button").arg(title)))
        return false;
    QTest::mouseClick(page.Btn_VoteStart, Qt::LeftButton);
    if (!waitFor([&] { return app.state().VotingActive != 0; }, 10000, QStringLiteral("'%1': the ballot did not start").arg(title)))
        return false;
    QString faultName;
    // Timed ballots end at the host, so their fault is set before the presses. Untimed ones get it
    // just before the operator's stop, so the stop's reply is spoilt.
    if (fault) {
        faultName = QString::fromLatin1(kFaults[random(5)]);
        if (plan.limitIndex != 0)
            sim(QStringLiteral("fault ") + faultName);
    }
    // The delegates press while the ballot runs.
    sim(QStringLiteral("delay %1").arg(10 + random(40)));
    QTest::qWait(1200 + random(1500));
    // A careful operator does not store a reply the program calls incomplete.
    if (fault)
        m_dialogs.answers.append({false, false});
    if (plan.limitIndex == 0) {
        if (fault)
            sim(QStringLiteral("fault ") + faultName);
        if (waitFor([&] { return page.Btn_VoteStop->isEnabled(); }, 10000, QStringLiteral("'%1': stop button").arg(title)))
            QTest::mouseClick(page.Btn_VoteStop, Qt::LeftButton);
    }
    // A reply given up on (a time-out warning) ends the wait too: the ballot's
    // tag then stays for a late reply.
    const auto warned = [&] {
        for (qsizetype i = boxesBefore; i < m_dialogs.shown.size(); ++i)
            if (m_dialogs.shown.at(i).kind == QLatin1String("warning"))
                return true;
        return false;
    };
    // The ballot has ended once voting is inactive, refresh mode is off and start is enabled
    // again, with the link idle or a warning shown since this run began.
    const bool ended = waitFor(
        [&] {
            return app.state().VotingActive == 0 && page.RefreshMode == 0 && page.Btn_VoteStart->isEnabled()
                   && (app.link().OperationTag() == Tag::DoNothing || warned());
        },
        60000, QStringLiteral("'%1': the end of the ballot").arg(title));
    if (fault) {
        sim(QStringLiteral("fault none"));
        m_dialogs.answers.clear();
    }
    if (!ended)
        return false;
    ++m_cycle.ballots;
    const std::optional<SimTruth> truth = newTruth();
    if (!truth) {
        note(QStringLiteral("'%1': no stop reached the host; the simulator's last lines:\n%2").arg(title, simLogTail(1200)));
        ++m_cycle.stalls;
        return false;
    }

    // What the delegates pressed, as the stored result must read.
    QList<int> expected;
    std::optional<int> noPress;
    int points = 0, whole = 0, tenths = 0;
    const int signedIn = truth->signedIn;
    // Type 5 expects the points per signed-in delegate as a whole part and truncated tenths: 87
    // points, 20 signed in gives 4 and (7*10)/20 = 3. Zero signed in divides by 1. Type 6 takes
    // no-press as signed-in minus the three key counts when that is not negative, e.g. 30 -
    // (10+8+5) = 7, and the host's no-key count otherwise.
    switch (plan.type) {
    case 0:
        expected = {truth->keys[0], truth->keys[1], truth->keys[2]};
        noPress = truth->noKey;
        break;
    case 1: case 2:
        expected = {truth->keys[0], truth->keys[1], truth->keys[2]};
        break;
    case 3: case 4:
        expected = {truth->keys[0], truth->keys[1], truth->keys[2], truth->keys[3], truth->keys[4]};
        break;
    case 5: {
        points = truth->points;
        const int d = signedIn > 0 ? signedIn : 1;
        whole = points / d;
        tenths = ((points % d) * 10) / d;
        expected = {whole, tenths};
        break;
    }
    case 6: {
        expected = {truth->keys[0], truth->keys[1], truth->keys[2]};
        const int sum = expected[0] + expected[1] + expected[2];
        noPress = signedIn >= sum ? signedIn - sum : truth->noKey;
        break;
    }
    default: break;
    }
    // Reads the current vote-file record, positioned by FindProposal below. A null field gives
    // empty text, which toInt turns into 0.
    const auto storedField = [&](const QString &field) {
        const TableCursor &t = db.voteFile();
        return t.fieldIsNull(field) ? QString() : t.fieldAsText(field);
    };
    // Values joined by spaces with no-press last: {12,3,5} and 20 give "12 3 5 20".
    const auto listText = [](const QList<int> &v, std::optional<int> np) {
        QStringList parts;
        for (int x : v)
            parts << QString::number(x);
        if (np)
            parts << QString::number(*np);
        return parts.join(QLatin1Char(' '));
    };
    const QString truthText = listText(expected, noPress);
    m_print(QStringLiteral("  %1: delegates %2%3").arg(title, truthText,
                                                      fault ? QStringLiteral(" (reply spoilt: %1)").arg(faultName) : QString()));
    if (db.FindProposal(fileId) != DataModule::FindResult::Found) {
        note(QStringLiteral("'%1': the proposal is gone").arg(title));
        return false;
    }
    QList<int> stored;
    // ResultD1..ResultDn, where n is the number of expected values.
    for (int i = 1; i <= expected.size(); ++i)
        stored << storedField(QStringLiteral("ResultD%1").arg(i)).toInt();
    std::optional<int> storedNoPress;
    if (noPress)
        storedNoPress = storedField(QStringLiteral("NoPress")).toInt();
    const int historyAfter = int(db.BallotHistory(fileId).size());
    const bool storedNew = historyAfter > historyBefore;

    // A spoilt reply that stored nothing counts as refused. It is accepted silently only if some
    // non-question box told the operator, or the fault was "noreply". Refused runs return here and
    // skip the display checks.
    if (fault) {
        ++m_cycle.faulted;
        if (!storedNew) {
            ++m_cycle.refused;
            bool told = false;
            for (qsizetype i = boxesBefore; i < m_dialogs.shown.size(); ++i)
                told = told || m_dialogs.shown.at(i).kind != QLatin1String("question");
            if (!told && faultName != QLatin1String("noreply"))
                note(QStringLiteral("'%1': reply spoilt (%2), nothing stored and nothing told").arg(title, faultName));
            return true;
        }
    } else if (!storedNew) {
        ++m_cycle.compared;
        ++m_cycle.differing;
        note(QStringLiteral("'%1': the result was not stored (truth %2)").arg(title, truthText));
        return true;
    }
    compare(QStringLiteral("'%1' stored%2").arg(title, fault ? QStringLiteral(" under fault ") + faultName : QString()),
            listText(stored, storedNoPress), truthText, true);
    if (storedField(QStringLiteral("VoteYesOrNo")) != QLatin1String("Yes"))
        note(QStringLiteral("'%1': stored without being marked balloted").arg(title));

    // Shown on the ballot page.
    const QString shown = page.RichEdit_ResultView->toPlainText();
    QStringList fragments;
    QStringList labels;
    switch (plan.type) {
    case 0:
        fragments = {lang("PageVote", "MsgYesMuch") + QString::number(expected[0]),
                     lang("PageVote", "MsgNoMuch") + QString::number(expected[1]),
                     lang("PageVote", "MsgAbstMuch") + QString::number(expected[2]),
                     lang("PageVote", "MsgNoneMuch") + QString::number(*noPress)};
        break;
    case 6:
        fragments = {lang("PageVote", "MsgManYiMuch") + QString::number(expected[0]),
                     lang("PageVote", "MsgJiBengManYiMuch") + QString::number(expected[1]),
                     lang("PageVote", "MsgBuManYiMuch") + QString::number(expected[2]),
                     lang("PageVote", "MsgNoneMuch") + QString::number(*noPress)};
        break;
    case 5:
        fragments = {QStringLiteral("%1.%2").arg(whole).arg(tenths)};
        break;
    default:
        for (int i = 0; i < expected.size(); ++i)
            fragments << QString::fromUtf8(kCandidates[i]) + QStringLiteral(": ") + QString::number(expected[i]);
        break;
    }
    // When a fragment is found as a whole count, the shown side is the fragment itself. Otherwise
    // it is the whole view text, so the note shows what was there.
    for (const QString &f : std::as_const(fragments))
        compare(QStringLiteral("'%1' shown").arg(title), holdsCount(shown, f) ? f : shown.simplified(), f);

    // The result window, its chart and exports.
    QList<int> values = expected;
    if (noPress)
        values << *noPress;
    // The grading chart must hold a single point valued 100 whose label is the grade. The label
    // gets a suffix when LanguageCode is "1".
    const QString gradeLabel = QStringLiteral("%1.%2").arg(whole).arg(tenths)
                               + (app.state().LanguageCode == QLatin1String("1") ? QStringLiteral("分") : QString());
    if (plan.type == 5)
        values = {100};
    checkResultWindow(fileId, plan.type, values, gradeLabel);

    // What the record must hold of it.
    RecordRun run;
    // RunCountsText builds the counts as the record must print them in the current language. The
    // text is kept with the id and the title for meetingRecord. Candidate names are used for types
    // 1..4 only.
    run.type = plan.type;
    run.results = expected;
    run.noPress = noPress;
    run.names = plan.type >= 1 && plan.type <= 4;
    for (const char *name : kCandidates)
        run.waitNames << QString::fromUtf8(name);
    m_cycleResults << CycleResult{fileId, title,
                                  RunCountsText(run, RecordTexts::read(ReadLangText), app.state().LanguageCode == QLatin1String("1"))};
    return true;
}

// Points the window at fileId if it shows another proposal, then compares the chart values. The
// PDF and CSV exports go to names queued before each click.
void Rehearsal::checkResultWindow(int fileId, int type, const QList<int> &values, const QString &gradeLabel)
{
    Tessaro &app = *m_app;
    VotePage &page = app.mainWindow().votePage();
    QTest::mouseClick(page.Btn_ResultView, Qt::LeftButton);
    ResultWindow &rv = app.results();
    if (!waitFor([&] { return rv.isVisible(); }, 5000, QStringLiteral("result window")))
        return;
    if (rv.ViewProposal != fileId) {
        rv.ViewProposal = fileId;
        rv.ShowResult();
    }
    const ResultChart &chart = rv.shownChart();
    QStringList shownValues, truthValues;
    for (const ChartPoint &p : chart.points)
        shownValues << QString::number(p.value);
    for (int v : values)
        truthValues << QString::number(v);
    compare(QStringLiteral("result window chart of %1").arg(fileId), shownValues.join(QLatin1Char(' ')),
            truthValues.join(QLatin1Char(' ')));
    if (type == 5)
        compare(QStringLiteral("result window grade of %1").arg(fileId),
                chart.points.isEmpty() ? QString() : chart.points.first().label, gradeLabel);

    // PDF of the report page: every point's line.
    const QString pdf = m_work.filePath(QStringLiteral("result.pdf"));
    // Removing the old file first makes a failed export read as missing instead of returning stale
    // text.
    QFile::remove(pdf);
    m_dialogs.files.enqueue(pdf);
    QTest::mouseClick(rv.Btn_ExportPdf, Qt::LeftButton);
    const QString text = pdfText(pdf);
    for (const ChartPoint &p : chart.points) {
        const QString line = p.label + QStringLiteral(": ") + QString::number(p.value);
        compare(QStringLiteral("result PDF of %1").arg(fileId), holdsCount(text, line) ? line : QStringLiteral("(missing)"),
                line);
    }

    // CSV of every stored result: the current row of this proposal.
    const QString csv = m_work.filePath(QStringLiteral("results.csv"));
    QFile::remove(csv);
    m_dialogs.files.enqueue(csv);
    QTest::mouseClick(rv.Btn_ExportCsv, Qt::LeftButton);
    QFile file(csv);
    QStringList row;
    if (file.open(QIODevice::ReadOnly)) {
        // Column 0 is the id and column 12 marks the current result in either language's wording;
        // the last matching row wins. Counts start at column 4, with no-press in column 9 for
        // types 0 and 6 and whole and tenths in columns 4 and 5 for grading. Without a row all
        // values are empty and differ.
        const QList<QStringList> rows = CsvRows(file.readAll());
        for (const QStringList &r : rows)
            if (r.value(0) == QString::number(fileId) && (r.value(12) == QStringLiteral("当前结果") || r.value(12) == QLatin1String("current")))
                row = r;
    }
    QStringList csvValues;
    if (type == 5) {
        csvValues << row.value(4) + QLatin1Char('.') + row.value(5);
        // Keeping one digit after the point drops the grade label's suffix, so it matches the
        // CSV's whole.tenths form.
        truthValues = {gradeLabel.left(gradeLabel.indexOf(QLatin1Char('.')) + 2)};
    } else {
        const int k = type == 3 || type == 4 ? 5 : 3;
        for (int i = 0; i < k; ++i)
            csvValues << row.value(4 + i);
        if (type == 0 || type == 6)
            csvValues << row.value(9);
    }
    compare(QStringLiteral("results CSV of %1").arg(fileId), csvValues.join(QLatin1Char(' ')),
            truthValues.join(QLatin1Char(' ')));
    rv.close();
}

// Automatic delegates go off and every unit is released, so only the scripted requests change
// colours. Requests are sent only after the log since opening shows "seat-map reports on".
// Automatic delegates go back on at the end even if the map failed.
void Rehearsal::seatMap()
{
    Tessaro &app = *m_app;
    MainWindow &vote = app.mainWindow();
    vote.findChild<QAction *>(QStringLiteral("Menu_Set"))->trigger();
    waitFor([&] { return app.link().OperationTag() == Tag::DoNothing || app.link().OperationTag().isEmpty(); }, 10000,
            QStringLiteral("control page's state query"));
    sim(QStringLiteral("auto off"));
    sim(QStringLiteral("release 1-%1").arg(m_options.units));
    QTest::qWait(200);
    SystemSetPage &page = vote.systemSetPage();
    SeatMapWindow &map = app.seatMap();
    const qint64 logFrom = QFileInfo(m_simLogFile).size();
    const auto reportsOn = [&] {
        QFile log(m_simLogFile);
        if (!log.open(QIODevice::ReadOnly))
            return false;
        log.seek(logFrom);
        return log.readAll().contains("seat-map reports on");
    };
    QTest::mouseClick(page.Btn_OpenGrndFrm, Qt::LeftButton);
    // Requests count only once the host reports them.
    if (waitFor([&] { return map.isVisible() && map.MapInitDone && reportsOn(); }, 30000,
                QStringLiteral("seat map line check"))) {
        // For an even unit count, a comes from 2..units/2 and b from units/2+1..units-1, so they
        // never coincide; with 40 units these are 2..20 and 21..39.
        const int a = 2 + random(m_options.units / 2 - 1);
        const int b = m_options.units / 2 + 1 + random(m_options.units / 2 - 1);
        const auto colour = [&](int n) { return map.UnitPanel(quint8(n))->colour(); };
        const auto expect = [&](int unit, const QColor &c, const char *state) {
            // Waits up to 5 s for the colour. On a mismatch the colour's name is compared, so the
            // note shows what the map had.
            const bool ok = QTest::qWaitFor([&] { return colour(unit) == c; }, 5000);
            compare(QStringLiteral("seat map unit %1").arg(unit), ok ? QString::fromLatin1(state) : colour(unit).name(),
                    QString::fromLatin1(state));
        };
        sim(QStringLiteral("request %1").arg(a));
        expect(a, SeatMapWindow::Next, "next");
        sim(QStringLiteral("request %1").arg(b));
        expect(b, SeatMapWindow::Applies, "applies");
        sim(QStringLiteral("speak %1").arg(a));
        expect(a, SeatMapWindow::Speaking, "speaking");
        expect(b, SeatMapWindow::Next, "next");
        sim(QStringLiteral("release %1").arg(a));
        expect(a, SeatMapWindow::Idle, "idle");
        sim(QStringLiteral("release %1").arg(b));
        expect(b, SeatMapWindow::Idle, "idle");
        QTest::mouseClick(map.Bitn_Exit, Qt::LeftButton);
        waitFor([&] { return !map.isVisible() && page.Btn_OpenGrndFrm->isEnabled(); }, 10000, QStringLiteral("seat map closed"));
    } else if (map.isVisible()) {
        QTest::mouseClick(map.Bitn_Exit, Qt::LeftButton);
    }
    QTest::qWait(300);
    sim(QStringLiteral("auto on"));
}

// Sets a random camera 1..8, a type sent as letter A..E and a speed, reads them back, and expects
// the combos at camera-1, type and speed. The camera combo is preset to an index other than the
// target (1 for camera 1, else 0), so the read-back has to change it.
void Rehearsal::cameraReadBack()
{
    Tessaro &app = *m_app;
    app.mainWindow().findChild<QAction *>(QStringLiteral("Menu_Video"))->trigger();
    CameraPage &page = app.mainWindow().cameraPage();
    const int camera = 1 + random(8);
    const int type = random(5);
    const int speed = random(7);
    sim(QStringLiteral("camera %1 %2 %3").arg(camera).arg(QChar(QLatin1Char('A' + type))).arg(kCameraSpeeds[speed]));
    page.ComboBox_VidoNum->setCurrentIndex(camera == 1 ? 1 : 0);
    QTest::mouseClick(page.BitBtn_GetCameraSet, Qt::LeftButton);
    const QString truth = QStringLiteral("%1 %2 %3").arg(camera - 1).arg(type).arg(speed);
    // The wait's result is not needed; compare reports whatever state the combos reached.
    [[maybe_unused]] const bool read = QTest::qWaitFor(
        [&] {
            return page.ComboBox_VidoNum->currentIndex() == camera - 1 && page.CmbBx_CamTyp->currentIndex() == type
                   && page.CmbBx_CamBps->currentIndex() == speed;
        },
        8000);
    compare(QStringLiteral("camera read-back"),
            QStringLiteral("%1 %2 %3").arg(page.ComboBox_VidoNum->currentIndex()).arg(page.CmbBx_CamTyp->currentIndex())
                .arg(page.CmbBx_CamBps->currentIndex()),
            truth);
    waitFor([&] { return app.link().OperationTag() == Tag::DoNothing; }, 10000, QStringLiteral("camera read-back reply"));
}

void Rehearsal::slides()
{
    Tessaro &app = *m_app;
    app.mainWindow().findChild<QAction *>(QStringLiteral("Menu_Screen"))->trigger();
    ScreenPage &page = app.mainWindow().screenPage();
    // The three-page deck from start is supplied as the file chosen; one "next" must then leave
    // page() at 1, and switching off must hide the audience window's container.
    m_dialogs.files.enqueue(m_work.filePath(QStringLiteral("deck.pdf")));
    QTest::mouseClick(page.suiBtn_ppt, Qt::LeftButton);
    if (!waitFor([&] { return page.slides().isLoaded() && page.suiBtn_ppt->isEnabled(); }, 30000, QStringLiteral("slides on")))
        return;
    QTest::mouseClick(page.suiBtn_ppt_next, Qt::LeftButton);
    compare(QStringLiteral("slide page"), QString::number(page.slides().page()), QStringLiteral("1"));
    QTest::mouseClick(page.suiBtn_ppt_off, Qt::LeftButton);
    compare(QStringLiteral("slides off"), app.audience().OleContainer->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
            QStringLiteral("hidden"));
}

void Rehearsal::stateQuery()
{
    Tessaro &app = *m_app;
    app.mainWindow().findChild<QAction *>(QStringLiteral("Menu_Set"))->trigger();
    SystemSetPage &page = app.mainWindow().systemSetPage();
    waitFor([&] { return app.link().OperationTag() == Tag::DoNothing || app.link().OperationTag().isEmpty(); }, 10000,
            QStringLiteral("control page idle"));
    const QString ok = lang("PagSysSet", "MsgStateOK");
    QTest::mouseClick(page.Btn_ViewModeState, Qt::LeftButton);
    QTest::qWait(100);
    if (!waitFor([&] { return page.reportLine(7) == ok && app.link().OperationTag() == Tag::DoNothing; }, 15000,
                 QStringLiteral("state query")))
        return;
    compare(QStringLiteral("state query unit count"), page.reportLine(1),
            lang("PagSysSet", "MsgStateL1") + QString::number(m_options.units));
}

// The backup's VoteFile row count must equal the live table's record count. The file is read
// through its own read-only connection. The query and the database handle go out of scope before
// removeDatabase, which Qt needs to drop the connection. rows stays -1 when the file is missing or
// the query fails.
void Rehearsal::backup()
{
    Tessaro &app = *m_app;
    app.mainWindow().findChild<QAction *>(QStringLiteral("Menu_Set"))->trigger();
    SystemSetPage &page = app.mainWindow().systemSetPage();
    const QString file = m_work.filePath(QStringLiteral("backup.db"));
    QFile::remove(file);
    m_dialogs.files.enqueue(file);
    QTest::mouseClick(page.Btn_BackupDb, Qt::LeftButton);
    int rows = -1;
    {
        QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("rehearsal-backup"));
        copy.setDatabaseName(file);
        copy.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (QFileInfo::exists(file) && copy.open()) {
            QSqlQuery q(copy);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM VoteFile")) && q.next())
                rows = q.value(0).toInt();
            q.finish();
            copy.close();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("rehearsal-backup"));
    QFile::remove(file);
    compare(QStringLiteral("backup's proposals"), QString::number(rows),
            QString::number(app.data().voteFile().recordCount()));
}

// The record title is answered in the input dialog and the PDF name is queued before the click;
// the ODT is read from the same base name. The previous cycle's record files are deleted. Every
// result of this cycle must appear, both title and counts, in the whitespace-free PDF and ODT
// text.
void Rehearsal::meetingRecord()
{
    Tessaro &app = *m_app;
    app.mainWindow().findChild<QAction *>(QStringLiteral("Menu_File"))->trigger();
    FilePage &file = app.mainWindow().filePage();
    const QString pdf = m_work.filePath(QStringLiteral("record-%1.pdf").arg(m_cycleNo));
    const QString odt = m_work.filePath(QStringLiteral("record-%1.odt").arg(m_cycleNo));
    m_dialogs.inputs.enqueue(QStringLiteral("第%1次会议").arg(m_cycleNo));
    m_dialogs.files.enqueue(pdf);
    QTest::mouseClick(file.Btn_MeetingRecord, Qt::LeftButton);
    if (auto *preview = file.findChild<QPrintPreviewDialog *>(QStringLiteral("PrintPreview_MeetingRecord")))
        preview->close();
    else
        note(QStringLiteral("the meeting record has no preview"));
    if (!m_recordPdf.isEmpty()) {
        QFile::remove(m_recordPdf);
        QFile::remove(m_recordOdt);
    }
    m_recordPdf = pdf;
    m_recordOdt = odt;
    const QString pdfTextNow = RecordPdfText(pdf);
    const QString odtTextNow = odtText(odt);
    for (const CycleResult &r : std::as_const(m_cycleResults)) {
        for (const auto &[kind, text] : {std::pair{QStringLiteral("PDF"), pdfTextNow}, std::pair{QStringLiteral("ODT"), odtTextNow}}) {
            const bool has = squeezed(text).contains(squeezed(r.title)) && squeezed(text).contains(squeezed(r.countsText));
            compare(QStringLiteral("meeting record %1 of '%2'").arg(kind, r.title), has ? r.countsText : QStringLiteral("(missing)"),
                    r.countsText);
        }
    }
}
