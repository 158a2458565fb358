/*
 * Runs QtDialogs::font against the real Qt font and colour dialogs, with a 20 ms timer standing in
 * for the operator. On each tick the timer answers whichever modal dialog is active. It presses
 * Btn_FontColour while a colour is still to be picked, then accepts or rejects the font dialog.
 * The returned choice must carry the picked colour, the initial one, or be empty when cancelled.
 */
#include "widgets/QtDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The real dialogs, answered by a timer as an operator would.
class TestQtDialogs final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontChoiceCarriesAColour_data();
    void fontChoiceCarriesAColour();
};

void TestQtDialogs::fontChoiceCarriesAColour_data()
{
    QTest::addColumn<bool>("pickColour");
    QTest::addColumn<bool>("acceptFont");
    QTest::addColumn<int>("colour"); // -1: nothing chosen
    // Packed as blue * 65536 + green * 256 + red, matching the QColor(10, 20, 30) the timer sets.
    // 255 is the initial choice's colour, kept when nothing is picked.
    QTest::newRow("colour picked") << true << true << (30 * 65536 + 20 * 256 + 10);
    QTest::newRow("colour kept") << false << true << 255;
    QTest::newRow("font cancelled") << true << false << -1;
}

void TestQtDialogs::fontChoiceCarriesAColour()
{
    QFETCH(bool, pickColour);
    QFETCH(bool, acceptFont);
    QFETCH(int, colour);
    // Starts true when no colour is to be picked, so the timer goes straight to answering the font
    // dialog.
    bool colourAnswered = !pickColour;
    bool buttonFound = false;
    QTimer driver;
    driver.setObjectName(QStringLiteral("Timer_Driver"));
    driver.setInterval(20);
    connect(&driver, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *c = qobject_cast<QColorDialog *>(modal)) {
            c->setCurrentColor(QColor(10, 20, 30));
            c->accept();
            colourAnswered = true;
        } else if (auto *f = qobject_cast<QFontDialog *>(modal)) {
            auto *pick = f->findChild<QPushButton *>(QStringLiteral("Btn_FontColour"));
            buttonFound = pick != nullptr;
            if (!colourAnswered && pick)
                QTimer::singleShot(0, pick, &QPushButton::click); // opens the colour dialog
            else if (acceptFont)
                f->accept();
            else
                f->reject();
        }
    });
    driver.start();
    QtDialogs dialogs;
    const FontChoice initial{QStringLiteral("Sans"), 20, true, false, 255};
    const std::optional<FontChoice> chosen = dialogs.font(initial);
    // Stopped only after font() returns, so the timer keeps answering every dialog opened along
    // the way.
    driver.stop();
    QVERIFY(buttonFound);
    QCOMPARE(chosen.has_value(), acceptFont);
    if (chosen) {
        QCOMPARE(chosen->color, colour);
        QCOMPARE(chosen->pointSize, 20);
    }
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
