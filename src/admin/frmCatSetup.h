#pragma once
// Catalog setup: the 21 field definitions of gNewFieldDef and gNewHeader (name, length,
// key and sum marks). OK writes them back with the record length and sets gCancel to 0;
// Cancel (or Esc) leaves both unchanged and sets gCancel to -1.
#include "mainwin/canceldialog.h"
#include "ui_frmCatSetup.h"

#include "mainwin/frmPYMMain.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

class frmCatSetup : public CancelFlagDialog {
    Q_OBJECT
public:
    explicit frmCatSetup(QWidget* parent = nullptr);

    Ui::frmCatSetup ui;

    QRadioButton* optField(int i) const { return optField_[static_cast<size_t>(i)]; }
    QLineEdit* txtFieldName(int i) const { return txtFieldName_[static_cast<size_t>(i)]; }
    QLineEdit* txtFieldLength(int i) const { return txtFieldLength_[static_cast<size_t>(i)]; }

    void optField_Click(int index);
    void optKey_Click(bool value);
    void optSum_Click(bool value);
    void txtFieldLength_Change(int index);
    void cmdAdd_Click();
    void cmdSubtract_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    int16_t iCurRow = 0;
    std::array<int16_t, kFieldCount> iRowOption{};
    std::array<BitmapMark, kFieldCount> KeyMark{};
    std::array<BitmapMark, kFieldCount> SumMark{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createRows();
    void loadDefinition();
    void Form_Activate();
    int rowOf(const QObject* box) const;
    // The length box of a row as a number, 0 when blank.
    int rowLength(int row) const;
    void setMark(BitmapMark& mark, bool shown);

    std::array<QRadioButton*, kFieldCount> optField_{};
    std::array<QLineEdit*, kFieldCount> txtFieldName_{};
    std::array<QLineEdit*, kFieldCount> txtFieldLength_{};
    QButtonGroup* rowGroup_ = nullptr;
    bool activated_ = false;
};
