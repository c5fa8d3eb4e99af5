#pragma once

#include "grading/ItemList.h"

#include <QDialog>
#include <QIcon>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

class ExamSession;
class QComboBox;
class QListWidget;
class QPushButton;

// The item review window: every item of the exam with its icon and chosen letters; takes the user
// to the item picked. The list is filled by whoever shows it, again when its filter changes.
class TReviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TReviewForm(ExamSession& session, QWidget* parent = nullptr);
    ~TReviewForm() override;

    std::array<QIcon, 4> ImageList1; // indexed by ItemIcon
    QWidget* Panel5 = nullptr;       // exam legend
    QWidget* Panel4 = nullptr;       // review legend
    QListWidget* ListView1 = nullptr;
    QPushButton* BitBtn2 = nullptr; // "&Go to the selected question"
    QPushButton* BitBtn1 = nullptr; // "&Return"
    QComboBox* showBox = nullptr;         // "Show:" which items the list holds
    QPushButton* retakeButton = nullptr;  // "Re&take these items", after grading
    QPushButton* studySheetButton = nullptr; // "Print Study &Sheet...", after grading

    // Offers the filters of the exam's mode, "All items" chosen, and the retake after grading.
    void resetFilter(bool graded);
    ItemFilter filter() const;
    // Empties the list for a new filling.
    void clearRows();
    // Adds a row for the item with this record number; spoken is what a screen reader reads for it.
    void addItemRow(int recNo, const QIcon& icon, const QString& caption, const QString& spoken);
    // Makes every cell wide enough for the longest caption, once the rows are in.
    void fitCells();
    // The record numbers the list held when "Re&take these items" closed it; empty otherwise.
    const std::vector<int>& retakeItems() const { return retakeItems_; }
    void showBoxChange();
    void retakeButtonClick();
    void studySheetButtonClick();

    void ListView1SelectItem();
    void BitBtn2Click();
    void ListView1DblClick();
    void BitBtn1Click();
    void FormClose();

    // Every way of closing runs FormClose.
    void done(int result) override;

signals:
    // "Show:" chose other items: the list is to be filled again.
    void filterChanged();
    // "Print Study &Sheet...", to print over this window.
    void studySheetRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* newLegend(const std::initializer_list<std::pair<int, const char*>>& entries);
    void goToSelected();
    std::vector<int> listedItems() const;

    ExamSession& session_;
    std::vector<int> retakeItems_;
};
