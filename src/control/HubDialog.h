#pragma once

#include "control/HostStateReply.h"

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;
class PageServices;

// Hub branch setup: how many units hang on each of the hub's four branches.
// Created once at start and kept; closing it only hides it, so the fields keep
// what the last long state reply or the operator put there.
class HubDialog final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HubDialog)
public:
    explicit HubDialog(PageServices &services);

    // From a long host state reply; a count the reply does not carry stays.
    void SetBranchCounts(const std::array<std::optional<int>, HostStateReply::HubCount> &counts);

    void updateBranchTotal();
    void sendBranchCounts();
    void queryBranchCounts();

    QLineEdit *Edit_M1 = nullptr;
    QLineEdit *Edit_M2 = nullptr;
    QLineEdit *Edit_M3 = nullptr;
    QLineEdit *Edit_M4 = nullptr;
    QLineEdit *Edit_Mtotal = nullptr;
    QPushButton *Btn_Hub_Get = nullptr;
    QPushButton *Btn_Hub_Set = nullptr;

Q_SIGNALS:
    // "Get": the host state query fills the fields from its long reply.
    void hostStateWanted();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::array<QLineEdit *, HostStateReply::HubCount> branches() const { return {Edit_M1, Edit_M2, Edit_M3, Edit_M4}; }
    QStringList branchTexts() const;

    PageServices &m_services;
};
