#pragma once

#include "loan/compare.h"
#include "loan/plan.h"
#include "storage/safefile.h"

#include <QWidget>

#include <vector>

class QAction;
class QChartView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QStandardItemModel;
class QTableView;

namespace quillmere {

class Document;
class ExportDialogs;

// Plans compared before signing: the first property's plan beside up to four
// variants kept with it, a column of figures each and a balance line each, and
// the controls to add, rename, change and delete the variants. A top-level window
// of its own, modeless, that follows the document: every change of the list or
// the plans, typed, undone or redone, shows at once. Its changes go to the main
// window as requests, which it makes as undo steps.
class CompareWindow : public QWidget {
    Q_OBJECT

public:
    CompareWindow(ExportDialogs& dialogs, const Document& document);
    ~CompareWindow() override;

    // The property list's file: a new export file gets its mode.
    void setListFile(const QString& path);
    // Shows the window modeless and brings it to the front.
    void showCompare();
    // The figures and the editors again from the document.
    void refresh();

    void exportCsv();
    void exportPdf();

    // The columns shown: the plan's, then each variant's.
    const std::vector<loan::ComparedLoan>& columns() const { return m_columns; }
    // The variant chosen in the list (0 for the first), or -1.
    int currentVariant() const;
    void setCurrentVariant(int index);

    QListWidget* variantList() const { return m_list; }
    QTableView* table() const { return m_table; }
    QChartView* balanceChart() const { return m_chart; }
    QLabel* messageLabel() const { return m_message; }
    QAction* addVariantAction() const { return m_add; }
    QAction* deleteVariantAction() const { return m_delete; }
    QAction* useVariantAction() const { return m_use; }
    QAction* exportCsvAction() const { return m_exportCsv; }
    QAction* exportPdfAction() const { return m_exportPdf; }

    // The figures as the table shows them, a row a figure: its label, then a text
    // a column (the header row first), for the exports.
    QList<QStringList> tableTexts() const;

signals:
    // The first property's variants as the user changed them (added, renamed,
    // edited or deleted): the main window sets them as one undo step.
    void variantsChanged(quint64 id, const std::vector<loan::PlanVariant>& variants);
    // Use This Variant: the main window writes the variant into the property's
    // row and plan as one undo step.
    void useVariantRequested(quint64 id, int variant);
    // An export failed; the text says why.
    void failed(const QString& message);

protected:
    // A choice box takes the mouse wheel only once it has the focus, so that
    // scrolling the editors changes no variant.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    QWidget* createEditors();
    QAction* addCommand(const char* name, const QString& text);
    void addVariant();
    void deleteVariant();
    void useVariant();
    // The editors show the chosen variant.
    void showVariant();
    // The variant as the editors say, sent on when it differs; a text that does
    // not read is told under the editors and nothing is sent.
    void editorsChanged();
    bool readEditors(loan::PlanVariant& variant, QString& fault) const;
    void updateTable();
    void updateChart();
    QByteArray csvBytes() const;
    QByteArray pdfBytes() const;
    SaveFileOptions exportOptions() const;
    const std::vector<loan::PlanVariant>& variants() const;

    ExportDialogs& m_dialogs;
    const Document& m_document;
    QString m_listFile;
    quint64 m_id = 0;
    std::vector<loan::ComparedLoan> m_columns;
    bool m_showing = false; // the editors are being filled from the document

    QLabel* m_title = nullptr;
    QListWidget* m_list = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTableView* m_table = nullptr;
    QChartView* m_chart = nullptr;
    QLabel* m_message = nullptr;
    QWidget* m_editors = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_amount = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_years = nullptr;
    QLineEdit* m_payment = nullptr;
    QCheckBox* m_ownExtras = nullptr;
    QLineEdit* m_extras = nullptr;
    QCheckBox* m_ownRecurring = nullptr;
    QLineEdit* m_recurringAmount = nullptr;
    QLineEdit* m_recurringFrom = nullptr;
    QLineEdit* m_recurringEvery = nullptr;
    QLineEdit* m_recurringTo = nullptr;
    QComboBox* m_recurringRule = nullptr;
    int m_ruleIndex = 0; // the recurring extra the editors show; the count of them: a new one
    QComboBox* m_afterExtra = nullptr;
    QLineEdit* m_fixedUntil = nullptr;
    QLineEdit* m_followUpRate = nullptr;
    QComboBox* m_followUpPayment = nullptr;
    QLineEdit* m_followUpValue = nullptr;
    QLineEdit* m_forwardRate = nullptr;
    QLineEdit* m_forwardMonths = nullptr;
    QLineEdit* m_forwardSurcharge = nullptr;
    QAction* m_add = nullptr;
    QAction* m_delete = nullptr;
    QAction* m_use = nullptr;
    QAction* m_exportCsv = nullptr;
    QAction* m_exportPdf = nullptr;
};

} // namespace quillmere
