/*
 * Turns one operator or script line into an Outcome. The first word picks the command, and each
 * command checks its argument count exactly. An accepted command either changes the HostSession or
 * its HostModel, or only sets quit, drop, waitMs or waitFor for the caller to act on. Unit-list
 * commands go through forUnits, which parses the list with parseUnits and reports how many units
 * acted plus each refusal. parseNumber and parsePair supply the number and two-byte parsing shared
 * by several commands.
 */
#include "CommandInterpreter.h"

#include <QRegularExpression>

namespace hostsim {

namespace {

// A refused Outcome whose only output line is the reason, prefixed with "error: ".
CommandInterpreter::Outcome refuse(const QString &why)
{
    CommandInterpreter::Outcome outcome;
    outcome.ok = false;
    outcome.output << QStringLiteral("error: %1").arg(why);
    return outcome;
}

// A successful Outcome; an empty text adds no output line at all.
CommandInterpreter::Outcome done(const QString &text = {})
{
    CommandInterpreter::Outcome outcome;
    if (!text.isEmpty())
        outcome.output << text;
    return outcome;
}

} // namespace

// Hexadecimal when the text starts with 0x in either case, so "0x1F" gives 31; decimal otherwise.
std::optional<int> CommandInterpreter::parseNumber(const QString &text)
{
    bool ok = false;
    int value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok, 10);
    // A plus sign or a space anywhere refuses the text, even where toInt alone would accept it; a
    // minus sign passes, and callers range-check the result.
    if (!ok || text.contains(QLatin1Char('+')) || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    return value;
}

QList<int> CommandInterpreter::parseUnits(const QString &text)
{
    // Each item is digits only, alone or as a range N-M, and is trimmed first, so " 1-3 , 9" gives
    // 1, 2, 3, 9.
    static const QRegularExpression item(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    QList<int> units;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const auto match = item.match(part.trimmed());
        // One bad item empties the whole result; an empty text splits to one empty item and fails
        // the same way.
        if (!match.hasMatch())
            return {};
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        // Units count from 1; a reversed range such as 5-3, or any unit above kMaxUnits, refuses
        // the list.
        if (first < 1 || last < first || last > kMaxUnits)
            return {};
        // Duplicates are dropped and the order of first appearance is kept, so "3,1-4" gives 3, 1,
        // 2, 4.
        for (int unit = first; unit <= last; ++unit)
            if (!units.contains(unit))
                units.append(unit);
    }
    return units;
}

QString CommandInterpreter::help()
{
    return QStringLiteral(
        "units N                     number of units in the hall (1..500)\n"
        "offline LIST | online LIST  take units off line / back on line (LIST: 3,17 or 1-30)\n"
        "signin LIST                 units press their sign-in key\n"
        "press LIST for|against|abstain\n"
        "elect LIST K                candidate K (1..5)\n"
        "grade LIST 0|25|50|75|100\n"
        "appraise LIST satisfied|basic|not\n"
        "speak LIST | request LIST | release LIST   microphone buttons\n"
        "auto on|off                 delegates act at random\n"
        "camera N A..E BPS           camera settings kept by the host (N 1..8, BPS 1200..57600)\n"
        "fault noreply|short|garbage|split [MS]|badcheck|none\n"
        "delay MS [CMD]              reply delay, of every reply or of the replies to CMD (e.g. f8f8)\n"
        "delay clear                 every reply with the common delay again\n"
        "lose CMD [N]                the next N (1) replies to CMD are never sent\n"
        "stray HEX                   send these bytes unasked, now\n"
        "ident f0f1|f1f2, hosttype V identification in the hello reply\n"
        "drop                        close the program's connection (--tcp); the port keeps listening\n"
        "show, help, quit; in scripts also: wait MS, waitfor signin|ballot|idle, # comment");
}

// Exactly four characters, read as hexadecimal: "f8f8" gives 0xF8F8, with the command byte in the
// high byte.
std::optional<quint16> CommandInterpreter::parsePair(const QString &text)
{
    if (text.size() != 4)
        return std::nullopt;
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return quint16(value);
}

// Any name other than the three known ones counts as already satisfied.
bool CommandInterpreter::waitSatisfied(const QString &what) const
{
    const HostModel &model = m_session.model();
    if (what == QLatin1String("signin"))
        return model.signInOpen();
    if (what == QLatin1String("ballot"))
        return model.ballotOpen();
    if (what == QLatin1String("idle"))
        return !model.signInOpen() && !model.ballotOpen();
    return true;
}

// Runs action once for each listed unit, in list order; an empty return means the unit acted, and
// any other text is the reason it refused.
CommandInterpreter::Outcome CommandInterpreter::forUnits(const QString &list,
                                                         const std::function<QString(int)> &action,
                                                         const QString &verb)
{
    const QList<int> units = parseUnits(list);
    if (units.isEmpty())
        return refuse(QStringLiteral("bad unit list '%1'").arg(list));
    Outcome outcome;
    QStringList refused;
    int count = 0;
    for (int unit : units) {
        const QString why = action(unit);
        if (why.isEmpty())
            ++count;
        else
            refused << why;
    }
    // If every unit refused, no count line is printed. With 3 of 4 units acting, the output is
    // "verb: 3 unit(s)" and one "refused:" line.
    if (count > 0)
        outcome.output << QStringLiteral("%1: %2 unit(s)").arg(verb).arg(count);
    for (const QString &why : refused)
        outcome.output << QStringLiteral("refused: %1").arg(why);
    // One refusal makes ok false, even when other units acted.
    outcome.ok = refused.isEmpty();
    return outcome;
}

CommandInterpreter::Outcome CommandInterpreter::execute(const QString &rawLine)
{
    // After trimming, blank lines and lines starting with # succeed with no output.
    const QString line = rawLine.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
        return done();
    // Split on runs of whitespace; because the line is trimmed, the first word is never empty.
    const QStringList words = line.split(QRegularExpression(QStringLiteral("\\s+")));
    const QString command = words.first().toLower();
    const qsizetype argc = words.size() - 1;
    const QString arg1 = argc >= 1 ? words[1] : QString();
    // arg2 is lower-cased here but arg1 is not, so commands that need a case-free first argument
    // lower it themselves.
    const QString arg2 = argc >= 2 ? words[2].toLower() : QString();
    HostModel &model = m_session.model();

    // The count must match exactly, so a line with extra words falls through to the final refusal.
    auto needArgs = [&](qsizetype n) { return argc == n; };

    // help, quit, exit and show ignore any extra words; drop must have none.
    if (command == QLatin1String("help"))
        return done(help());
    if (command == QLatin1String("quit") || command == QLatin1String("exit")) {
        Outcome outcome;
        outcome.quit = true;
        return outcome;
    }
    if (command == QLatin1String("drop") && needArgs(0)) {
        Outcome outcome;
        outcome.drop = true;
        return outcome;
    }
    if (command == QLatin1String("show"))
        return done(model.describe() + QStringLiteral("\nreplies: delay %1 ms, fault %2, bad frames %3")
                                           .arg(m_session.delay()).arg(faultName(m_session.fault()))
                                           .arg(m_session.reader().badFrames()));
    if (command == QLatin1String("units") && needArgs(1)) {
        const auto n = parseNumber(arg1);
        if (!n || *n < 1 || *n > kMaxUnits)
            return refuse(QStringLiteral("unit count must be 1..500"));
        model.setUnitCount(*n);
        return done(QStringLiteral("units: %1").arg(*n));
    }
    if ((command == QLatin1String("offline") || command == QLatin1String("online")) && needArgs(1)) {
        const bool online = command == QLatin1String("online");
        // online and offline never refuse a unit, since the action always returns an empty string.
        return forUnits(arg1, [&](int unit) { model.setOnline(unit, online); return QString(); }, command);
    }
    if (command == QLatin1String("signin") && needArgs(1))
        return forUnits(arg1, [&](int unit) { return model.signIn(unit); }, QStringLiteral("signed in"));
    if (command == QLatin1String("press") && needArgs(2)) {
        const QStringList keys{QStringLiteral("for"), QStringLiteral("against"), QStringLiteral("abstain")};
        // indexOf gives -1 for an unknown key, so a choice of 0 means refused; for, against and
        // abstain map to 1, 2 and 3.
        const int choice = int(keys.indexOf(arg2)) + 1;
        if (choice == 0)
            return refuse(QStringLiteral("key must be for, against or abstain"));
        return forUnits(arg1, [&](int unit) { return model.pressVote(unit, choice); }, QStringLiteral("pressed ") + arg2);
    }
    if (command == QLatin1String("elect") && needArgs(2)) {
        // No range is checked here; any number is passed to pressCandidate for each unit.
        const auto k = parseNumber(arg2);
        if (!k)
            return refuse(QStringLiteral("candidate must be a number"));
        return forUnits(arg1, [&](int unit) { return model.pressCandidate(unit, *k); }, QStringLiteral("elected %1").arg(*k));
    }
    if (command == QLatin1String("grade") && needArgs(2)) {
        const auto points = parseNumber(arg2);
        if (!points)
            return refuse(QStringLiteral("points must be a number"));
        return forUnits(arg1, [&](int unit) { return model.pressGrade(unit, *points); }, QStringLiteral("graded %1").arg(*points));
    }
    if (command == QLatin1String("appraise") && needArgs(2)) {
        const QStringList keys{QStringLiteral("satisfied"), QStringLiteral("basic"), QStringLiteral("not")};
        const int choice = int(keys.indexOf(arg2)) + 1;
        if (choice == 0)
            return refuse(QStringLiteral("key must be satisfied, basic or not"));
        return forUnits(arg1, [&](int unit) { return model.pressAppraisal(unit, choice); }, QStringLiteral("appraised ") + arg2);
    }
    if (command == QLatin1String("speak") && needArgs(1))
        return forUnits(arg1, [&](int unit) { return model.pressTalk(unit); }, QStringLiteral("microphone button"));
    if (command == QLatin1String("request") && needArgs(1))
        return forUnits(arg1, [&](int unit) { return model.requestTalk(unit); }, QStringLiteral("request"));
    if (command == QLatin1String("release") && needArgs(1))
        return forUnits(arg1, [&](int unit) { return model.releaseTalk(unit); }, QStringLiteral("release"));
    if (command == QLatin1String("camera") && needArgs(3)) {
        static const QStringList speeds{"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
        const auto n = parseNumber(arg1);
        const QString type = arg2.toUpper();
        // The speed is matched as typed against the list, so "9600" gives index 3; the index, not
        // the rate, is what goes to setCamera.
        const int speed = int(speeds.indexOf(words[3]));
        if (!n || *n < 1 || *n > 8 || type.size() != 1 || type[0] < QLatin1Char('A') || type[0] > QLatin1Char('E')
            || speed < 0)
            return refuse(QStringLiteral("camera 1..8 A..E 1200|2400|4800|9600|19200|38400|57600"));
        // Letters A to E become 1 to 5; for example "c" is upper-cased to C and gives 3.
        model.setCamera(*n, type[0].unicode() - 'A' + 1, speed);
        return done(QStringLiteral("camera %1, type %2, %3 bps").arg(*n).arg(type, words[3]));
    }
    if (command == QLatin1String("auto") && needArgs(1)) {
        const QString mode = arg1.toLower();
        if (mode != QLatin1String("on") && mode != QLatin1String("off"))
            return refuse(QStringLiteral("auto on|off"));
        m_session.setAutoDelegates(mode == QLatin1String("on"));
        return done(QStringLiteral("automatic delegates %1").arg(mode));
    }
    if (command == QLatin1String("fault") && (argc == 1 || argc == 2)) {
        const auto fault = faultFromName(arg1.toLower());
        if (!fault)
            return refuse(QStringLiteral("fault noreply|short|garbage|split [MS]|badcheck|none"));
        // Without a second word, the session's default split pause is passed for any fault.
        int pause = HostSession::kDefaultSplitPauseMs;
        if (argc == 2) {
            const auto ms = parseNumber(words[2]);
            // A pause is accepted only with split: "fault split 200" passes, "fault short 200" is
            // refused.
            if (*fault != Fault::Split || !ms || *ms < 0 || *ms > 60000)
                return refuse(QStringLiteral("only split takes a pause in ms (0..60000)"));
            pause = *ms;
        }
        m_session.setFault(*fault, pause);
        return done(QStringLiteral("fault %1").arg(faultName(*fault)));
    }
    // Matched before the numeric form below, which would otherwise refuse "clear" as a bad number.
    if (command == QLatin1String("delay") && needArgs(1) && arg1.toLower() == QLatin1String("clear")) {
        m_session.clearCommandDelays();
        return done(QStringLiteral("delay %1 ms for every reply").arg(m_session.delay()));
    }
    if (command == QLatin1String("delay") && (argc == 1 || argc == 2)) {
        const auto ms = parseNumber(arg1);
        if (!ms || *ms < 0 || *ms > 60000)
            return refuse(QStringLiteral("delay must be 0..60000 ms"));
        if (argc == 2) {
            // arg2 is already lower-case; parsePair reads hexadecimal in either case.
            const auto pair = parsePair(arg2);
            if (!pair)
                return refuse(QStringLiteral("a command is two bytes in hex, e.g. f8f8"));
            m_session.setCommandDelay(*pair, *ms);
            return done(QStringLiteral("delay %1 ms for the replies to %2").arg(*ms).arg(arg2));
        }
        m_session.setDelay(*ms);
        return done(QStringLiteral("delay %1 ms").arg(*ms));
    }
    if (command == QLatin1String("lose") && (argc == 1 || argc == 2)) {
        const auto pair = parsePair(arg1.toLower());
        // N defaults to 1, and 0 is accepted as well.
        const auto n = argc == 2 ? parseNumber(words[2]) : std::optional<int>(1);
        if (!pair || !n || *n < 0 || *n > 1000)
            return refuse(QStringLiteral("lose CMD [N]: CMD two bytes in hex, N 0..1000"));
        m_session.loseReplies(*pair, *n);
        return done(QStringLiteral("the next %1 replies to %2 are lost").arg(*n).arg(arg1.toLower()));
    }
    if (command == QLatin1String("stray") && needArgs(1)) {
        const QByteArray bytes = QByteArray::fromHex(arg1.toLatin1());
        // The length check refuses odd-length text and text with non-hex characters, which fromHex
        // skips rather than rejects.
        if (bytes.isEmpty() || bytes.size() * 2 != arg1.size())
            return refuse(QStringLiteral("stray HEX: bytes in hex, e.g. 0102030405"));
        m_session.queueStray(bytes);
        return done(QStringLiteral("stray %1 bytes").arg(bytes.size()));
    }
    if (command == QLatin1String("ident") && needArgs(1)) {
        const QString pair = arg1.toLower();
        HostIdentity &identity = model.identity();
        // Only these two pairs are accepted, matched regardless of case.
        if (pair == QLatin1String("f0f1")) {
            identity.ident0 = 0xF0;
            identity.ident1 = 0xF1;
        } else if (pair == QLatin1String("f1f2")) {
            identity.ident0 = 0xF1;
            identity.ident1 = 0xF2;
        } else {
            return refuse(QStringLiteral("ident f0f1|f1f2"));
        }
        return done(QStringLiteral("ident %1").arg(pair));
    }
    if (command == QLatin1String("hosttype") && needArgs(1)) {
        const auto type = parseNumber(arg1);
        if (!type || *type < 0 || *type > 255)
            return refuse(QStringLiteral("host type must be a byte"));
        model.identity().hostType = quint8(*type);
        // Shown as two lower-case hex digits, so 10 prints as 0x0a.
        return done(QStringLiteral("host type 0x%1").arg(*type, 2, 16, QLatin1Char('0')));
    }
    // No upper bound here; the caller carries out the pause given in waitMs.
    if (command == QLatin1String("wait") && needArgs(1)) {
        const auto ms = parseNumber(arg1);
        if (!ms || *ms < 0)
            return refuse(QStringLiteral("wait MS"));
        Outcome outcome;
        outcome.waitMs = *ms;
        return outcome;
    }
    if (command == QLatin1String("waitfor") && needArgs(1)) {
        const QString what = arg1.toLower();
        if (what != QLatin1String("signin") && what != QLatin1String("ballot") && what != QLatin1String("idle"))
            return refuse(QStringLiteral("waitfor signin|ballot|idle"));
        Outcome outcome;
        // Stored lower-cased, matching the names waitSatisfied compares against.
        outcome.waitFor = what;
        return outcome;
    }
    // Reached both by unknown commands and by known ones given the wrong number of words.
    return refuse(QStringLiteral("unknown command or wrong arguments: '%1' (try help)").arg(line));
}

} // namespace hostsim
