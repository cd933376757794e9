#pragma once
// The small saving window shown without blocking while an entry is saved: a title line
// and the number of the entry. Its caller sets the caption and both texts.
#include "ui_frmBldIndex.h"

#include <QDialog>

class frmBldIndex : public QDialog {
    Q_OBJECT
public:
    explicit frmBldIndex(QWidget* parent = nullptr);

    Ui::frmBldIndex ui;
};
