#pragma once

#include "PtyPair.h"
#include "ScriptedDialogs.h"
#include "TestData.h"

#include <QByteArray>
#include <QString>

// Settings and language texts the link reads: the port map points COM1 at the
// given device.
inline void WriteLinkSettings(const TestData &data, const QString &com1)
{
    data.write(QStringLiteral("ChSet.mdb"),
               "[SysSet]\r\nMenuFileName=Lang.ini\r\n[PortMap]\r\nCOM1=" + com1.toLocal8Bit() + "\r\n");
    data.write(QStringLiteral("Lang.ini"),
               "[FrmUart]\r\nMsgUartChkErr=Host not checked\r\nMsgUartOpenErr=Port cannot be opened\r\n"
               "[Public]\r\nMsgConnectError=Connection lost\r\n");
}

inline const QString MsgChk = QStringLiteral("Host not checked");
inline const QString MsgOpen = QStringLiteral("Port cannot be opened");
inline const QString MsgLost = QStringLiteral("Connection lost");
