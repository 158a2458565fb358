#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

// A titled group of radio entries addressed by index, rebuilt from a list.
class RadioGroup final : public QGroupBox
{
    Q_OBJECT
public:
    RadioGroup(const QString &title, const QStringList &items, QWidget *parent);

    void SetItems(const QStringList &items);
    int ItemCount() const;
    QString ItemText(int index) const;
    // -1 when nothing is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);

Q_SIGNALS:
    // The operator picked an entry.
    void clicked(int index);

private:
    QButtonGroup *m_group = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<QRadioButton *> m_items;
};
