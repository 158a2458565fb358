#pragma once

#include "app/ShownOnce.h"

#include <QDialog>

class HostLink;
class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTimer;
class Tessaro;

// The port dialog: the operator picks the port, the host answers the hello
// and is accepted or rejected. It owns the link for the whole run.
class PortDialog final : public ShownOnce<QDialog>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortDialog)
public:
    explicit PortDialog(Tessaro &app);
    ~PortDialog() override;

    HostLink &link() const { return *m_link; }

    // Shown application-modal without a nested event loop.
    void ShowModal();

    void prepareForShow();
    void connectToHost();
    void StartSeleTestComReply(int length);
    void onHelloTimeout();
    void ShowVersionReport(int length);
    // The report text for a 16-byte version reply (older bytes fill a short one).
    static QString VersionReportText(const QByteArray &reply);

    // Which entry is selected: 0, 1, or -1 for none.
    int SelectedPort() const;
    void SelectPort(int index);

    bool PortConfirmed = false;
    bool HostAnswered = false;

    QGroupBox *RadioGroup = nullptr;
    QRadioButton *RadioEntry[2] = {nullptr, nullptr};
    QPushButton *BitBtn_OK = nullptr;
    QTimer *Timer = nullptr;

    // Escape closes like the close box: through the close steps.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormClose();

    Tessaro &m_app;
    HostLink *m_link = nullptr;
    QButtonGroup *m_group = nullptr;
    quint64 m_helloOp = 0;
};
