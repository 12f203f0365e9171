/*
 * Builds and runs one state's panel in the trigger editor and converts it to and from stored
 * records. The branch list and the layout run in parallel: the header column is layout item 0,
 * branch i is item i + 1 and the button row comes last, so AddBranch and RemoveBranch change both
 * together. Adding, deleting and folding go through UpdateBranchControls, which brings buttons,
 * visibility and summary back in line. SerializeState appends to shared record lists and LoadState
 * takes its share off their front, so states must be loaded in the order they were saved.
 */
#include "trigger/ui/ClauseState.h"

#include "app/core/ColorTables.h"
#include "trigger/ui/ClauseDialogAccess.h"
#include "trigger/ui/IFContainer.h"
#include "trigger/ui/TriggerResources.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

const char kNoDescription[] = "Description...";

QPixmap Triangle(const QPolygon &corners)
{
    QPixmap pixmap(13, 13);
    // A new QPixmap has undefined content, so it is cleared first. Transparency lets the label's
    // state colour show around the triangle.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(corners);
    return pixmap;
}

} // namespace

// Consumes a mouse press after reporting it: returning true keeps it from the label and its
// parents. Other events pass on untouched. The signal carries the label, so one slot can tell the
// three apart.
bool ClauseStateClickFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        emit sigClicked(watched);
        event->accept();
        return true;
    }
    return false;
}

// Both event lists are kept by reference, not copied, so the caller's lists must outlive this
// state; passing a temporary would leave the members dangling.
ClauseState::ClauseState(const QStringList &eventNames, const QVector<int> &eventWidths, int number, QWidget *parent)
    : QWidget(parent), m_eventNames(eventNames), m_eventWidths(eventWidths)
{
    InitTriggerResources();
    setObjectName(QStringLiteral("ClauseState"));
    vlLayout = new QVBoxLayout(this);
    vlLayout->setObjectName(QStringLiteral("vlLayout"));
    m_header = new QWidget(this);
    auto *header = new QHBoxLayout(m_header);
    header->setContentsMargins(0, 0, 0, 0);
    lbFolder = new QLabel(m_header);
    lbFolder->setObjectName(QStringLiteral("lbFolder"));
    lbState = new QLabel(m_header);
    lbState->setObjectName(QStringLiteral("lbState"));
    QFont twelve = lbState->font();
    twelve.setPointSize(12);
    lbState->setFont(twelve);
    auto *description = new QWidget(m_header);
    description->setObjectName(QStringLiteral("wdDescription"));
    auto *descriptionLayout = new QHBoxLayout(description);
    descriptionLayout->setContentsMargins(0, 0, 0, 0);
    lbDescription = new QLabel(tr(kNoDescription), description);
    lbDescription->setObjectName(QStringLiteral("lbDescription"));
    edDescription = new QLineEdit(description);
    edDescription->setObjectName(QStringLiteral("edDescription"));
    edDescription->setPlaceholderText(tr(kNoDescription));
    descriptionLayout->addWidget(lbDescription);
    descriptionLayout->addWidget(edDescription);
    lbFolderDisplay = new QLabel(m_header);
    lbFolderDisplay->setObjectName(QStringLiteral("lbFolderDisplay"));
    header->addWidget(lbFolder);
    header->addWidget(lbState);
    header->addWidget(description, 1);
    auto *column = new QVBoxLayout;
    column->addWidget(m_header);
    column->addWidget(lbFolderDisplay);
    vlLayout->addLayout(column);

    wdControlBtn = new QWidget(this);
    wdControlBtn->setObjectName(QStringLiteral("wdControlBtn"));
    auto *buttons = new QHBoxLayout(wdControlBtn);
    buttons->setSpacing(12);
    buttons->setContentsMargins(5, 0, 5, 0);
    bnAddElseIf = new QToolButton(wdControlBtn);
    bnAddElseIf->setObjectName(QStringLiteral("bnAddElseIf"));
    bnAddElseIf->setText(tr("Add Else If"));
    bnAddElseIf->setIcon(QIcon(QStringLiteral(":/icon/res/AddCross.png")));
    bnAddElseIf->setIconSize(QSize(20, 20));
    bnAddElseIf->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bnAddElse = new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), tr("Add Else"), wdControlBtn);
    bnAddElse->setObjectName(QStringLiteral("bnAddElse"));
    bnAddElse->setIconSize(QSize(20, 20));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in the
    // description field could click one.
    bnAddElse->setAutoDefault(false);
    bnDelState = new QPushButton(QIcon(QStringLiteral(":/icon/res/RVO_Close_Gray.png")), tr("Delete State"),
                                 wdControlBtn);
    bnDelState->setObjectName(QStringLiteral("bnDelState"));
    bnDelState->setAutoDefault(false);
    buttons->addWidget(bnAddElseIf);
    buttons->addWidget(bnAddElse);
    buttons->addWidget(bnDelState);
    buttons->addStretch();
    vlLayout->addWidget(wdControlBtn);

    // The pixmaps and the buttons must exist before AddBranch, because it ends in
    // UpdateBranchControls, which uses them all.
    m_expanded = Triangle(QPolygon({QPoint(0, 13), QPoint(13, 13), QPoint(13, 0)}));
    m_foldedPixmap = Triangle(QPolygon({QPoint(2, 0), QPoint(2, 13), QPoint(9, 7)}));
    SetStateNumber(number);
    AddBranch(BranchRecord::If);
    lbFolderDisplay->hide();
    lbFolderDisplay->setTextFormat(Qt::RichText);
    auto *filter = new ClauseStateClickFilter(this);
    for (QLabel *label : {lbFolder, lbState, lbDescription})
        label->installEventFilter(filter);
    connect(filter, &ClauseStateClickFilter::sigClicked, this, &ClauseState::on_LabelClicked);
    connect(edDescription, &QLineEdit::editingFinished, this, &ClauseState::on_DescpEditFinished);
    connect(bnAddElseIf, &QToolButton::clicked, this, &ClauseState::on_bnAddElseIf_clicked);
    connect(bnAddElse, &QPushButton::clicked, this, &ClauseState::on_bnAddElse_clicked);
    connect(bnDelState, &QPushButton::clicked, this, &ClauseState::on_bnDelState_clicked);
    edDescription->hide();
}

// The number is clamped before the cast to size_t, since a negative one would otherwise become a
// huge index. Numbers below 0 take the first entry.
QColor ClauseState::HeaderColour(int number)
{
    return QColor(ColorTable17[size_t(qBound(0, number, int(ColorTable17.size()) - 1))]);
}

void ClauseState::SetStateNumber(int number)
{
    m_number = number;
    lbState->setText(QStringLiteral("State %1").arg(number));
    const QColor c = HeaderColour(number);
    const QString style = QStringLiteral("background-color: rgb(%1, %2, %3);").arg(c.red()).arg(c.green()).arg(c.blue());
    lbFolder->setStyleSheet(style);
    lbState->setStyleSheet(style);
}

// Keeps ELSE last: an ELSE IF goes in front of an existing ELSE, or at the end if there is none,
// an ELSE at the end, and any other type at the front. The kMaxBranches limit is checked in the
// button slots, not here.
IFContainer *ClauseState::AddBranch(int type)
{
    int position = 0;
    if (type == BranchRecord::ElseIf) {
        position = m_branches.size();
        for (int i = 0; i < m_branches.size(); ++i) {
            if (m_branches[i]->Type() == BranchRecord::Else) {
                position = i;
                break;
            }
        }
    } else if (type == BranchRecord::Else) {
        position = m_branches.size();
    }
    auto *branch = new IFContainer(m_eventNames, m_eventWidths, type, this);
    m_branches.insert(position, branch);
    // The + 1 skips the header column. With IF, ELSE IF, ELSE present, a new ELSE IF gets position
    // 2 and layout index 3, which pushes ELSE to 4 and the button row to 5.
    vlLayout->insertWidget(position + 1, branch);
    connect(branch, &IFContainer::sig_DeleteIfContainer, this, &ClauseState::on_DeleteIfContainer);
    ClauseDialogAccess::ConnectBranch(branch, this);
    UpdateBranchControls();
    return branch;
}

void ClauseState::on_bnAddElseIf_clicked()
{
    if (m_branches.size() < kMaxBranches)
        AddBranch(BranchRecord::ElseIf);
}

void ClauseState::on_bnAddElse_clicked()
{
    if (m_branches.size() < kMaxBranches)
        AddBranch(BranchRecord::Else);
}

// Takes the branch out of the list and the layout but leaves the controls stale, so callers must
// run UpdateBranchControls afterwards. The index must be valid.
void ClauseState::RemoveBranch(int index)
{
    IFContainer *branch = m_branches.takeAt(index);
    vlLayout->removeWidget(branch);
    ClauseDialogAccess::DisconnectBranch(branch, this);
    // The branch lives on until deleteLater takes effect. A late delete signal from it would no
    // longer match a listed branch, and on_DeleteIfContainer would fall back to index 0 and remove
    // another one.
    disconnect(branch, nullptr, this, nullptr);
    branch->hide();
    // Deletion is deferred because the branch may be the sender of the signal being handled right
    // now.
    branch->deleteLater();
}

void ClauseState::on_DeleteIfContainer()
{
    if (m_branches.isEmpty())
        return;
    const int index = qMax(0, int(m_branches.indexOf(qobject_cast<IFContainer *>(sender()))));
    RemoveBranch(index);
    UpdateBranchControls();
}

void ClauseState::on_bnDelState_clicked()
{
    // The state does not remove itself; it only asks whoever listens to do so.
    emit sig_DeleteState();
}

void ClauseState::SetFolded(bool folded)
{
    m_folded = folded;
    UpdateBranchControls();
    // Folding changes whether paintEvent draws the separators, so a repaint is requested.
    update();
}

// Derives the controls from the branch list and the fold flag, so it can be called again at any
// time. While folded it also rebuilds the summary.
void ClauseState::UpdateBranchControls()
{
    bool hasElse = false;
    for (IFContainer *branch : qAsConst(m_branches))
        hasElse = hasElse || branch->Type() == BranchRecord::Else;
    // ELSE needs both a free place and no ELSE yet: IF plus two ELSE IFs allows it, IF plus three
    // does not. The click slot checks only the count, so this disabling is what keeps a second
    // ELSE out.
    bnAddElse->setEnabled(!hasElse && m_branches.size() <= 3);
    bnAddElseIf->setEnabled(m_branches.size() < kMaxBranches);
    for (IFContainer *branch : qAsConst(m_branches))
        branch->setVisible(!m_folded);
    wdControlBtn->setVisible(!m_folded);
    lbFolder->setPixmap(m_folded ? m_foldedPixmap : m_expanded);
    if (m_folded) {
        const QString shortText = StateSummary(3);
        const QString fullText = StateSummary(-1);
        lbFolderDisplay->setText(shortText);
        // The tooltip appears only when the short summary left something out.
        lbFolderDisplay->setToolTip(shortText == fullText ? QString() : fullText);
    }
    lbFolderDisplay->setVisible(m_folded);
}

void ClauseState::on_LabelClicked(QObject *object)
{
    if (object == lbFolder || object == lbState) {
        SetFolded(!m_folded);
    } else if (object == lbDescription) {
        lbDescription->hide();
        edDescription->setText(lbDescription->text());
        edDescription->show();
        edDescription->setFocus();
        // With the old text selected, typing replaces it at once.
        edDescription->selectAll();
    }
}

// Runs on Enter or when the field loses focus, and swaps the label back in. An empty entry shows
// the placeholder text.
void ClauseState::on_DescpEditFinished()
{
    const QString text = edDescription->text();
    lbDescription->setText(text.isEmpty() ? tr(kNoDescription) : text);
    edDescription->hide();
    lbDescription->show();
}

QString ClauseState::StateSummary(int rows) const
{
    QStringList parts;
    for (IFContainer *branch : m_branches)
        parts << branch->SummaryText(rows);
    return ClauseDialogAccess::HtmlPreText(parts.join(QLatin1Char('\n')));
}

// Appends one state record, then lets the branches append theirs in display order. branchCount is
// what later tells LoadState how many branch records belong to this state.
void ClauseState::SerializeState(QVector<StateRecord> *states, QVector<BranchRecord> *branches,
                                 QVector<ConditionRecord> *conditions) const
{
    StateRecord record;
    // Zeroing the whole record gives unset fields and padding a fixed value.
    std::memset(&record, 0, sizeof record);
    record.branchCount = m_branches.size();
    record.stateNumber = m_number;
    StateProgram::SetDescription(&record, edDescription->text());
    states->append(record);
    for (IFContainer *branch : m_branches)
        branch->SaveBranch(branches, conditions);
}

// Consumes one state record and up to branchCount branch records, leaving the rest for the next
// state. With no state record left, the panel stays unchanged.
void ClauseState::LoadState(QVector<StateRecord> *states, QVector<BranchRecord> *branches,
                            QVector<ConditionRecord> *conditions)
{
    if (states->isEmpty())
        return;
    const StateRecord record = states->takeFirst();
    while (!m_branches.isEmpty())
        RemoveBranch(0);
    // Stops early if the branch list runs out, so a count of 3 with two records left loads two
    // branches.
    for (int i = 0; i < record.branchCount && !branches->isEmpty(); ++i) {
        const BranchRecord branch = branches->takeFirst();
        AddBranch(branch.branchType)->LoadBranch(branch, conditions);
    }
    // Needed even though AddBranch already updates: with no branches loaded, nothing else would
    // refresh the buttons after the removals.
    UpdateBranchControls();
    QString text = StateProgram::Description(record);
    if (text.isEmpty())
        text = tr(kNoDescription);
    lbDescription->setText(text);
    edDescription->setText(text);
}

void ClauseState::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_folded)
        return;
    QPainter p(this);
    p.setPen(Qt::gray);
    // Draws a line midway between neighbouring layout items, so n branches give n + 1 lines. An
    // upper bottom of 40 and a lower top of 47 put it at y = 43.
    for (int i = 0; i + 1 < vlLayout->count(); ++i) {
        const QRect upper = vlLayout->itemAt(i)->geometry();
        const QRect lower = vlLayout->itemAt(i + 1)->geometry();
        const int y = (upper.bottom() + lower.top()) / 2;
        p.drawLine(upper.left(), y, width(), y);
    }
}
