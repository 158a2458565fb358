// The Debian package as an operator's PC gets it: made by scripts/package
// from this build, unpacked into a scratch root with dpkg-deb -x, and the
// unpacked program run from there against the unpacked simulator over TCP.

#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Waits up to timeoutMs for the process to finish; if it has not, kills it and allows 2 s more.
// The exit code is reported as -1 unless the exit was normal. The output returned is all of stdout
// followed by all of stderr, not interleaved.
QByteArray run(const QString &program, const QStringList &args, int timeoutMs = 60000,
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(), int *exitCode = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
    }
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput() + p.readAllStandardError();
}

quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The probe closes when it goes out of scope on
    // return, which frees the port for the program to bind.
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Just enough of a VNC viewer to press keys on the program's headless screen
// (Qt's "vnc" platform): the handshake without security, then key events.
class VncKeyboard
{
public:
    // Retries the TCP connect in 200 ms attempts until timeoutMs runs out. It then performs the
    // RFB handshake: the version string, security type 1 (none), a shared ClientInit, and the
    // ServerInit, which it reads and discards. Any deviation returns false.
    bool connectTo(quint16 port, int timeoutMs)
    {
        const bool up = WaitUntil([&] {
            // Aborts before each new attempt, so a failed or half-open socket from the previous
            // try does not block connectToHost.
            m_socket.abort();
            m_socket.connectToHost(QHostAddress::LocalHost, port);
            return m_socket.waitForConnected(200);
        }, timeoutMs);
        if (!up)
            return false;
        const QByteArray version = take(12);
        if (!version.startsWith("RFB "))
            return false;
        // Echoes the server's own 12-byte version string, so both sides speak the version the
        // server offered.
        m_socket.write(version);
        // The compare is byte by byte, which works because the digits have a fixed width. For
        // example, "RFB 003.008\n" is greater than "RFB 003.007" at the last digit, '8' > '7'.
        if (version >= QByteArray("RFB 003.007")) {
            const QByteArray count = take(1);
            // The server sends a count followed by that many security types. A count of zero means
            // it refused the connection, and type 1 must be among the types offered.
            if (count.isEmpty() || count.at(0) == 0 || !take(count.at(0)).contains('\x01'))
                return false;
            m_socket.write("\x01", 1); // no security
            // Only 3.8 sends a 4-byte SecurityResult, and all zeros means success. Under 3.3 the
            // server instead dictates a single 4-byte type, which must be 1.
            if (version >= QByteArray("RFB 003.008") && take(4) != QByteArray(4, '\0'))
                return false;
        } else if (take(4) != QByteArray::fromHex("00000001")) {
            return false;
        }
        m_socket.write("\x01", 1); // shared
        const QByteArray init = take(24);
        // ServerInit has 24 fixed bytes: width (2), height (2), pixel format (16), and the name
        // length (4).
        if (init.size() != 24)
            return false;
        // Reads the big-endian name length at offsets 20–23. For example, bytes 00 00 00 05 give
        // 5.
        const quint32 nameLength = (quint8(init[20]) << 24) | (quint8(init[21]) << 16) | (quint8(init[22]) << 8) | quint8(init[23]);
        // Consumes the desktop name so nothing of the ServerInit is left unread on the socket.
        take(int(nameLength));
        return true;
    }

    // Sends a KeyEvent (message type 4) for key down and then key up: a down flag, two padding
    // bytes, and the keysym in big-endian. For Return, the bytes are 04 01 00 00 00 00 FF 0D, then
    // the same with 00 as the flag.
    void press(quint32 keysym)
    {
        for (const char down : {'\x01', '\x00'}) {
            QByteArray event("\x04", 1);
            event += down;
            event += QByteArray(2, '\0');
            for (int shift = 24; shift >= 0; shift -= 8)
                event += char((keysym >> shift) & 0xFF);
            m_socket.write(event);
        }
        m_socket.flush();
    }

private:
    // Waits up to 5 s for n bytes, stopping early if the socket leaves the connected state. It can
    // therefore return fewer than n bytes, and callers catch that through the size or content
    // checks.
    QByteArray take(int n)
    {
        WaitUntil([&] { return m_socket.bytesAvailable() >= n || m_socket.state() != QAbstractSocket::ConnectedState; },
                  5000);
        return m_socket.read(n);
    }

    QTcpSocket m_socket;
};

// The X keysym for the Return key.
constexpr quint32 KeyReturn = 0xFF0D;

} // namespace

class TestPackage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void contents();
    void versionAndHelpWithoutDisplay();
    void startsHeadlessAgainstTheSimulator();

private:
    // Builds a path to an executable inside the unpacked package root, not the build tree.
    QString bin(const char *name) const { return m_root + QStringLiteral("/usr/bin/") + QLatin1String(name); }

    // Scratch space for the built package, the unpacked root, and per-test data. It is removed
    // when the test object is destroyed.
    QTemporaryDir m_scratch;
    QString m_deb;
    QString m_root;
};

// Runs once before the tests. It builds the package with a 10-minute limit and unpacks it; every
// later test depends on m_deb and m_root being set here.
void TestPackage::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    int code = -1;
    const QByteArray out = run(QStringLiteral("bash"),
                               {QStringLiteral(TESSARO_SOURCE_DIR "/scripts/package"), QStringLiteral("--build-dir"),
                                QStringLiteral(TESSARO_BINARY_DIR), QStringLiteral("--out"),
                                m_scratch.filePath(QStringLiteral("out")), QStringLiteral("--no-lintian")},
                               600000, QProcessEnvironment::systemEnvironment(), &code);
    QVERIFY2(code == 0, out.constData());
    // The package script's last output line is taken as the path of the built .deb.
    m_deb = QString::fromLocal8Bit(out.trimmed().split('\n').last());
    QVERIFY2(QFile::exists(m_deb), out.constData());
    m_root = m_scratch.filePath(QStringLiteral("root"));
    const QByteArray unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_root}, 120000,
                                    QProcessEnvironment::systemEnvironment(), &code);
    QVERIFY2(code == 0, unpacked.constData());
}

void TestPackage::contents()
{
    QCOMPARE(QFileInfo(m_deb).fileName(), QStringLiteral("tessaro_" TESSARO_VERSION "_amd64.deb"));
    // Reads one control field of the package with dpkg-deb -f.
    const auto field = [this](const char *name) {
        return QString::fromLocal8Bit(run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, QLatin1String(name)}));
    };
    const QString depends = field("Depends");
    for (const char *package : {"fonts-noto-cjk", "fonts-arphic-uming", "libqt6sql6-sqlite", "libqt6widgets6", "libqt6serialport6",
                                "libqt6network6", "libqt6charts6", "libqt6multimedia6", "libqt6pdf6"})
        QVERIFY2(depends.contains(QLatin1String(package)), qPrintable(package + QStringLiteral(" not in ") + depends));
    QVERIFY(field("Recommends").contains(QLatin1String("libreoffice-impress")));
    QVERIFY(field("Recommends").contains(QLatin1String("bubblewrap")));

    for (const char *path : {"usr/bin/tessaro", "usr/bin/tessaro-hostsim", "usr/libexec/tessaro/tessaro-slides",
                             "usr/share/tessaro/DataBase/ChSet.mdb",
                             "usr/share/tessaro/DataBase/Chinese.lng", "usr/share/tessaro/DataBase/English.lng",
                             "usr/share/tessaro/DataBase/start.wav", "usr/share/applications/tessaro.desktop",
                             "usr/share/metainfo/tessaro.metainfo.xml", "usr/share/man/man1/tessaro.1.gz",
                             "usr/share/man/man1/tessaro-hostsim.1.gz", "usr/share/icons/hicolor/48x48/apps/tessaro.png",
                             "usr/share/icons/hicolor/256x256/apps/tessaro.png", "usr/share/doc/tessaro/copyright",
                             "usr/share/doc/tessaro/changelog.gz"})
        QVERIFY2(QFileInfo::exists(m_root + QLatin1Char('/') + QLatin1String(path)), path);
    // The template is shipped without a database: each user's copy makes its own.
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/usr/share/tessaro/DataBase/ChDat.db")));

    QFile desktop(m_root + QStringLiteral("/usr/share/applications/tessaro.desktop"));
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    for (const char *line : {"Exec=tessaro", "Icon=tessaro", "Name=", "Name[zh_CN]=", "Comment=", "Comment[zh_CN]="})
        QVERIFY2(entry.contains(QLatin1String("\n") + QLatin1String(line)), line);
}

void TestPackage::versionAndHelpWithoutDisplay()
{
    // Strips every display setting so --version and --help must work without any GUI platform
    // available.
    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        bare.remove(QLatin1String(name));
    int code = -1;
    QCOMPARE(run(bin("tessaro"), {QStringLiteral("--version")}, 30000, bare, &code).trimmed(),
             QByteArray("tessaro " TESSARO_VERSION));
    QCOMPARE(code, 0);
    const QByteArray help = run(bin("tessaro"), {QStringLiteral("--help")}, 30000, bare, &code);
    QCOMPARE(code, 0);
    for (const char *option : {"--data <DIR>", "--port <NAME>", "--version", "--help"})
        QVERIFY2(help.contains(option), help.constData());
    // A wrong option is refused before anything starts.
    run(bin("tessaro"), {QStringLiteral("--port"), QStringLiteral("tcp://nohost")}, 30000, bare, &code);
    QCOMPARE(code, 2);
}

// Login with the first start's empty password and confirm the preselected
// port: the hello crosses the TCP link and the simulator answers it.
void TestPackage::startsHeadlessAgainstTheSimulator()
{
    const QString log = m_scratch.filePath(QStringLiteral("hostsim.log"));
    QProcess sim;
    // Port 0 makes the simulator pick its own port. It reports the resulting address on its first
    // stdout line.
    sim.start(bin("tessaro-hostsim"), {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--no-stdin"),
                                       QStringLiteral("--log"), log});
    QVERIFY(sim.waitForStarted(5000));
    QVERIFY(WaitUntil([&] { return sim.canReadLine(); }, 10000));
    const QByteArray first = sim.readLine().trimmed();
    QVERIFY2(first.startsWith("TCP tcp://127.0.0.1:"), first.constData());
    const QString address = QString::fromLatin1(first.mid(4));

    const QString data = m_scratch.filePath(QStringLiteral("data"));
    const QString home = m_scratch.filePath(QStringLiteral("home"));
    const QString runtime = m_scratch.filePath(QStringLiteral("run"));
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // Gives the runtime directory owner-only permissions, as expected of an XDG runtime directory.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const quint16 vncPort = freePort();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runs the program on Qt's vnc platform, on the free port found above, so the test can press
    // keys without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("vnc:size=1024x768:port=%1").arg(vncPort));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // Without XDG_DATA_HOME, any per-user data path falls under the scratch HOME, which is what
    // the later check of home relies on.
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(bin("tessaro"), {QStringLiteral("--data"), data, QStringLiteral("--port"), address});
    QVERIFY(program.waitForStarted(5000));
    const auto simLog = [&log] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Kills both processes on every way out of the test, including an early return from a failed
    // QVERIFY.
    const auto cleanUp = qScopeGuard([&] {
        program.kill();
        program.waitForFinished(5000);
        sim.kill();
        sim.waitForFinished(5000);
    });

    // The data folder given is made from the template; nothing goes to the user's folder.
    QVERIFY2(WaitUntil([&] { return QFileInfo::exists(data + QStringLiteral("/ChDat.db")); }, 60000),
             program.readAll().constData());
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/Chinese.lng")));
    QVERIFY(QFileInfo::exists(data + QStringLiteral("/ChSet.mdb")));
    QVERIFY(!QFileInfo::exists(home + QStringLiteral("/.local/share/tessaro")));
    QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/usr/share/tessaro/DataBase/ChDat.db")));
    QCOMPARE(program.state(), QProcess::Running);

    VncKeyboard keys;
    QVERIFY2(keys.connectTo(vncPort, 30000), program.readAll().constData());
    // Enter on the login, then on the port dialog (OK is its default
    // button); a key that comes before its window is simply pressed again.
    const bool answered = WaitUntil([&] {
        keys.press(KeyReturn);
        return WaitUntil([&] { return simLog().contains("hello reply"); }, 1500);
    }, 60000);
    QVERIFY2(answered, (simLog() + program.readAll()).constData());
    // These are the same three bytes that the link tests expect from HostFrame(0xF0, 0xC0): the
    // hello the program sent over TCP.
    QVERIFY(simLog().contains("<- F0 C0 4F"));
    QCOMPARE(program.state(), QProcess::Running);
    // The port named on the command line was not written into the settings.
    QFile settings(data + QStringLiteral("/ChSet.mdb"));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(!settings.readAll().contains("tcp://"));
}

// Runs the tests under a core application without widgets; the program under test is a separate
// process with its own platform.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
