#pragma once

#include <QByteArrayView>

#include <QFont>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QTextEdit;
class StringGrid;
class PageServices;

// The audience window on the projector. It holds no conference logic: the
// pages write its layers and call its layout operations. Layers from bottom
// to top: Image, RichEdit_View, StringGrid_View, Panel_View, OleContainer.
class AudienceWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AudienceWindow)
public:
    explicit AudienceWindow(PageServices &services);

    // 1 left, 2 centre, 3 right, for the text layer and the screen page's
    // preview box; any other code changes and stores nothing.
    void SetViewAlignment(int alignment);
    // Point size of the text layer.
    void SetViewFontSize(int size);

    // 1–3 sign-in name grid with headers; 4–9 ballot layout; 200 layout and
    // names; 201 as 200 with the stored colour; anything else layout and names.
    void ShowNameGrid(int mode);
    void ShowVoteGrid(int mode);
    // Stored colour when state is 1, grey otherwise; numbers outside 1–24 ignored.
    void MarkNameLabel(quint8 state, int number);
    // The same for units 1, 2, … from one reply (non-zero: state 1), with the
    // stored colour read once.
    void MarkNameLabels(QByteArrayView states);
    // Text and background colour and font family of a text box: the text layer
    // and the screen page's preview take a proposal's font alike.
    static void StyleText(QTextEdit *box, const QColor &text, const QColor &back, const QString &family);
    // The title of the selected proposal, shown on the ballot layout.
    void SetProposalTitle(const QString &title) { m_proposalTitle = title; }
    // Lab_1 … Lab_24; null outside 1–24.
    QLabel *NameLabel(int number) const;

    // Puts the window on the display to the right of the primary one, or by
    // the old offset rule when there is none, and maximises it there.
    void PlaceOnSecondDisplay();
    // With or without a sizeable frame. A shown window keeps its place, size
    // and content: the change is not a new show.
    void SetFramed(bool framed);

    bool ViewOpen = false;
    quint8 GridMode = 0;

    // The layers, for the pages that fill them.
    QLabel *Image = nullptr;           // picture, stretched over the client area
    QTextEdit *RichEdit_View = nullptr; // text layer
    StringGrid *StringGrid_View = nullptr; // list table
    QFrame *Panel_View = nullptr;      // name grid, holds the labels
    QWidget *OleContainer = nullptr;   // slide layer: put the slide view in as a child; it is laid out to fill
    QLabel *Lab_Hd1 = nullptr;
    QLabel *Lab_Hd2 = nullptr;

Q_SIGNALS:
    void alignmentChanged(Qt::Alignment alignment);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void prepareForShow();
    void layOutLayers();
    void capsLock(bool textLayerFocused);
    void onScreensChanged();
    bool autoSendOn() const;
    QSize outerSize() const;

    PageServices &m_services;
    QString m_proposalTitle;
    std::array<QLabel *, 24> m_labels{};
    // What each name label was last given to show: cutting a name to its
    // column is laid out again only when the name, font or room changed.
    struct FittedName {
        QString name;
        QFont font;
        int room = -1;
        QString shown;
    };
    std::array<FittedName, 24> m_fitted{};
    bool m_placing = false;
};

// Aligns every paragraph of the edit, and text typed later.
void AlignAllParagraphs(QTextEdit *edit, Qt::Alignment alignment);
