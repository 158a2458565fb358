/*
 * A group box whose radio buttons are rebuilt from a string list. Each button is registered in an
 * exclusive QButtonGroup under its list index, so the checked id and the clicked signal both carry
 * that index.
 */
#include "widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString &title, const QStringList &items, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::clicked);
    SetItems(items);
}

void RadioGroup::SetItems(const QStringList &items)
{
    for (QRadioButton *r : std::as_const(m_items)) {
        m_group->removeButton(r);
        delete r;
    }
    m_items.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *r = new QRadioButton(items.at(i), this);
        // Named from the group's objectName at this moment, so the name must be set before
        // SetItems for the entries to carry it.
        r->setObjectName(objectName() + QStringLiteral("_Item%1").arg(i));
        m_group->addButton(r, i);
        m_layout->addWidget(r);
        m_items.append(r);
    }
}

int RadioGroup::ItemCount() const
{
    return int(m_items.size());
}

QString RadioGroup::ItemText(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index)->text() : QString();
}

int RadioGroup::ItemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < m_items.size()) {
        m_items.at(index)->setChecked(true);
        return;
    }
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while all the buttons are cleared.
    m_group->setExclusive(false);
    for (QRadioButton *r : std::as_const(m_items))
        r->setChecked(false);
    m_group->setExclusive(true);
}
