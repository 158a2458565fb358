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
};

void TestPortNames::resolve_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");
    const QByteArray map = "[PortMap]\r\nCOM1=/dev/ttyUSB3\r\nCOM2=/tmp/host-pty\r\n";
    QTest::newRow("COM1 mapped") << map << "COM1" << "/dev/ttyUSB3";
    QTest::newRow("COM2 mapped") << map << "COM2" << "/tmp/host-pty";
    QTest::newRow("a path stays as it is") << map << "/dev/ttyS7" << "/dev/ttyS7";
    QTest::newRow("key matches regardless of case") << QByteArray("[portmap]\r\ncom1 = /dev/ttyACM0 \r\n") << "COM1" << "/dev/ttyACM0";
    QTest::newRow("map in another section is not used") << QByteArray("[Other]\r\nCOM99=/dev/x\r\n") << "COM99" << "";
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
    TestData data(false);
    QStringList devices;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        devices.append(info.systemLocation());
    std::sort(devices.begin(), devices.end());
    QCOMPARE(ResolvePortName(QStringLiteral("COM1")), devices.value(0));
    QCOMPARE(ResolvePortName(QStringLiteral("COM2")), devices.value(1));
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
