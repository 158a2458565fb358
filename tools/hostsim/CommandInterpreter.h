#pragma once

#include "HostSession.h"

#include <QStringList>

namespace hostsim {

// The text commands of the operator of the simulator (standard input and
// scenario files): the delegates' actions, the hall, faults and timing.
class CommandInterpreter final
{
public:
    struct Outcome
    {
        QStringList output;   // lines for the user
        bool ok = true;       // false: the line was refused
        bool quit = false;
        bool drop = false;    // close the program's TCP connection
        int waitMs = 0;       // scripts: pause before the next line
        QString waitFor;      // scripts: "signin", "ballot" or "idle"
    };

    explicit CommandInterpreter(HostSession &session) : m_session(session) {}

    Outcome execute(const QString &line);

    // Whether the state named by a "waitfor" has come.
    bool waitSatisfied(const QString &what) const;

    // "3,17", "1-30", "1-5,9"; empty when the text is not such a list.
    static QList<int> parseUnits(const QString &text);
    // Decimal or 0x-prefixed hexadecimal; nullopt when not a whole number.
    static std::optional<int> parseNumber(const QString &text);
    // A command as four hex digits ("f8f8"): command byte << 8 | value byte.
    static std::optional<quint16> parsePair(const QString &text);

    static QString help();

private:
    Outcome forUnits(const QString &list, const std::function<QString(int)> &action,
                     const QString &verb);

    HostSession &m_session;
};

} // namespace hostsim
