#pragma once

#include "store/ItemKey.h"

#include <QWidget>

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// How an item of another kind than choice is answered in the exam window: a line for a typed answer,
// a list to pick from for each text to match, or texts to put in order. It shows the response the
// answer sheet holds and tells of each change the candidate makes (never of a response put back);
// while the key shows, the key in words is under the controls, and in review the answer in words.
class KindAnswerPanel : public QWidget {
    Q_OBJECT

public:
    explicit KindAnswerPanel(QWidget* parent = nullptr);

    // The item's controls. shuffle orders the texts to match and the texts to order: the same number
    // gives the same order, so an item looks the same each time it is shown in one exam.
    void setItem(const ItemKey& key, quint32 shuffle);
    // Shows this response (as ItemKey.h writes one) without telling of it.
    void setResponse(const QString& response);
    // In review the response stands as graded: the line is read-only, nothing moves, and a choice made
    // in a list is put back by the window.
    void setReviewing(bool reviewing);
    // The key in words under the controls, and in review the candidate's answer in words above it.
    void showKey(bool key, bool yourAnswer);
    // Where the keyboard starts on the item.
    QWidget* firstControl() const;
    // The height the panel takes at this width.
    int heightAt(int width) const;
    // The texts to match with (in the lists' order) or to put in order (as the list holds them now);
    // none for a typed answer.
    QStringList shownTexts() const;

    // Short answer and numerical.
    QLabel* answerLabel = nullptr;
    QLineEdit* answerEdit = nullptr;
    // Matching: a left text and its list per pair.
    std::array<QLabel*, MaxPairs> leftLabels{};
    std::array<QComboBox*, MaxPairs> matchBoxes{};
    // Ordering.
    QLabel* orderLabel = nullptr;
    QListWidget* orderList = nullptr;
    QPushButton* moveUpButton = nullptr;
    QPushButton* moveDownButton = nullptr;
    // The response and the key in words.
    QLabel* yourAnswerLabel = nullptr;
    QLabel* keyLabel = nullptr;

    // Moves the selected text to order up (-1) or down (+1); the buttons and Ctrl+Up/Down do this.
    void moveSelected(int step);

signals:
    void responseChanged(const QString& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void showOrder(const std::vector<int>& order);
    void orderChanged();
    void matchChanged();
    void updateMoveButtons();
    int selectedRow() const;
    QString response() const;

    ItemKey key_;
    QString response_;
    std::vector<int> shuffledOrder_; // the order shown before the candidate moves a text
    bool reviewing_ = false;
    bool quiet_ = false; // the controls are being set from the response
};

// The order of n texts shown before the candidate moves one: shuffled by seed, never their right
// order (texts alike count as the same), so that an untouched list is never a right answer.
std::vector<int> startingOrder(const QStringList& texts, quint32 seed);
// The accessible name of the text at a place of the list: "Position 2 of 5: <text>".
QString positionName(int position, int count, const QString& text);
