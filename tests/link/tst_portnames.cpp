/*
 * Checks how port names become device names. ResolvePortName reads a PortMap section from a
 * ChSet.mdb settings file written into the test data folder, and falls back to the sorted system
 * serial port list for unmapped COM names. It passes paths and tcp addresses through untouched.
 * ParseTcpPortName accepts only well-formed tcp addresses, and a command-line port can override
 * the choice for one run without touching the file.
 */
#include "TestData.h"
#include "link/PortNames.h"

#include <QSerialPortInfo>
#include <QTest>

#include <algorithm>

class TestPortNames final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void unmappedNamesFollowTheSystemList();
    void tcpNames_data();
    void tcpNames();
    void commandLinePort_data();
    void commandLinePort();
};

void TestPortNames::resolve_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");
    // The settings use CRLF line ends and map COM1 and COM2.
    const QByteArray map = "[PortMap]\r\nCOM1=/dev/ttyUSB3\r\nCOM2=/tmp/host-pty\r\n";
    QTest::newRow("COM1 mapped") << map << "COM1" << "/dev/ttyUSB3";
    QTest::newRow("COM2 mapped") << map << "COM2" << "/tmp/host-pty";
    QTest::newRow("a path stays as it is") << map << "/dev/ttyS7" << "/dev/ttyS7";
    QTest::newRow("a tcp address stays as it is") << map << "tcp://10.0.0.7:4001" << "tcp://10.0.0.7:4001";
    QTest::newRow("COM1 mapped to a device server")
        << QByteArray("[PortMap]\r\nCOM1=tcp://hall-rack.local:4001\r\n") << "COM1" << "tcp://hall-rack.local:4001";
    // Section and key match without regard to case, and blanks around the key and the value are
    // dropped.
    QTest::newRow("key matches regardless of case") << QByteArray("[portmap]\r\ncom1 = /dev/ttyACM0 \r\n") << "COM1" << "/dev/ttyACM0";
    QTest::newRow("map in another section is not used") << QByteArray("[Other]\r\nCOM99=/dev/x\r\n") << "COM99" << "";
    // COM99 is unmapped, so it would take the 99th system port; with fewer than that the result is
    // empty.
    QTest::newRow("no device that far down the list") << map << "COM99" << "";
    QTest::newRow("not a port name") << map << "LPT1" << "";
    QTest::newRow("no name") << map << "" << "";
}

void TestPortNames::resolve()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, name);
    QFETCH(QString, device);
    TestData data(false);
    data.write(QStringLiteral("ChSet.mdb"), settings);
    QCOMPARE(ResolvePortName(name), device);
}

void TestPortNames::unmappedNamesFollowTheSystemList()
{
    // No map is written, so both names fall back to the system list.
    TestData data(false);
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    std::sort(devices.begin(), devices.end());
    // COMn takes the n-th sorted system location; value() gives an empty string when there are
    // fewer ports, which is what ResolvePortName must return then.
    QCOMPARE(ResolvePortName(QStringLiteral("COM1")), devices.value(0));
    QCOMPARE(ResolvePortName(QStringLiteral("COM2")), devices.value(1));
}

void TestPortNames::tcpNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host"); // empty: not a tcp address
    QTest::addColumn<int>("port");
    QTest::newRow("address") << "tcp://10.0.0.7:4001" << "10.0.0.7" << 4001;
    QTest::newRow("host name") << "tcp://hall-rack.local:950" << "hall-rack.local" << 950;
    // The scheme matches without regard to case, and surrounding blanks are ignored.
    QTest::newRow("scheme in capitals, blanks around") << " TCP://127.0.0.1:1 " << "127.0.0.1" << 1;
    // Only a bracketed IPv6 host is accepted; the port must be a plain number from 1 to 65535 with
    // nothing after it.
    QTest::newRow("IPv6 in brackets") << "tcp://[::1]:65535" << "::1" << 65535;
    QTest::newRow("IPv6 without brackets") << "tcp://::1:4001" << "" << 0;
    QTest::newRow("no port") << "tcp://10.0.0.7" << "" << 0;
    QTest::newRow("empty port") << "tcp://10.0.0.7:" << "" << 0;
    QTest::newRow("port 0") << "tcp://10.0.0.7:0" << "" << 0;
    QTest::newRow("port too large") << "tcp://10.0.0.7:65536" << "" << 0;
    QTest::newRow("signed port") << "tcp://10.0.0.7:+80" << "" << 0;
    QTest::newRow("no host") << "tcp://:4001" << "" << 0;
    QTest::newRow("path after the port") << "tcp://10.0.0.7:4001/x" << "" << 0;
    QTest::newRow("other scheme") << "udp://10.0.0.7:4001" << "" << 0;
    QTest::newRow("serial name") << "COM1" << "" << 0;
}

void TestPortNames::tcpNames()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(int, port);
    const auto endpoint = ParseTcpPortName(name);
    // An empty host column means parsing must fail.
    QCOMPARE(endpoint.has_value(), !host.isEmpty());
    if (endpoint) {
        QCOMPARE(endpoint->host, host);
        QCOMPARE(int(endpoint->port), port);
    }
}

void TestPortNames::commandLinePort_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("com1");
    QTest::addColumn<QString>("com2");
    // The settings map COM1 to /dev/ttyUSB3 and COM2 to /tmp/host-pty.
    QTest::newRow("none") << "" << "" << "/dev/ttyUSB3" << "/tmp/host-pty";
    // A COMn option only preselects that name; both mappings stay as in the file.
    QTest::newRow("COM2 preselected") << "com2" << "COM2" << "/dev/ttyUSB3" << "/tmp/host-pty";
    // A path or tcp option is reported as COM1 and replaces COM1's device for this run only, while
    // COM2 keeps its mapping.
    QTest::newRow("a device server for this run") << "tcp://127.0.0.1:4001" << "COM1" << "tcp://127.0.0.1:4001"
                                                   << "/tmp/host-pty";
    QTest::newRow("a device path for this run") << "/dev/ttyS9" << "COM1" << "/dev/ttyS9" << "/tmp/host-pty";
}

void TestPortNames::commandLinePort()
{
    QFETCH(QString, option);
    QFETCH(QString, choice);
    QFETCH(QString, com1);
    QFETCH(QString, com2);
    TestData data(false);
    const QByteArray map = "[PortMap]\r\nCOM1=/dev/ttyUSB3\r\nCOM2=/tmp/host-pty\r\n";
    data.write(QStringLiteral("ChSet.mdb"), map);
    SetCommandLinePort(option);
    QCOMPARE(CommandLinePortChoice(), choice);
    QCOMPARE(ResolvePortName(QStringLiteral("COM1")), com1);
    QCOMPARE(ResolvePortName(QStringLiteral("COM2")), com2);
    // An empty option clears the override, as the "none" row shows, so it does not carry into the
    // next row.
    SetCommandLinePort(QString());
    // Nothing of it reached the settings.
    QCOMPARE(data.read(QStringLiteral("ChSet.mdb")), map);
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
