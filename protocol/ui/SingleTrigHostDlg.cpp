/*
 * Hosts a registered trigger editor in a dialog and moves its data through scratch records. The
 * constructor copies the caller's entry and selections into a zeroed record, lets the editor read
 * it and shows the editor's widget; OK runs the exchange the other way and replaces the dialog's
 * copies before accepting. Without an editor the dialog can only be cancelled.
 */
#include "protocol/ui/SingleTrigHostDlg.h"

#include "protocol/ui/SingleTrigEditor.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {
// A slot that would overlap the selections or leave the record holds no
// entry.
SingleTrigHostDlg::EntrySlot CheckedEntrySlot(SingleTrigHostDlg::EntrySlot slot)
{
    const int firstFree = SingleTrigHostDlg::kSelectionOffset + SingleTrigHostDlg::kSelectionBytes;
    // The first free byte is 112 + 128 = 240, so an entry at 240 may take up to 2288 - 240 = 2048
    // bytes. Subtracting the offset, not adding the size to it, avoids integer overflow.
    if (slot.offset < firstFree || slot.bytes < 0 ||
        slot.bytes > SingleTrigHostDlg::kRecordBytes - slot.offset)
        slot.bytes = 0;
    return slot;
}

QByteArray CopiedOrZero(const quint8 *data, int bytes)
{
    return data ? QByteArray(reinterpret_cast<const char *>(data), bytes) : QByteArray(bytes, '\0');
}
} // namespace

// `m_slot` must stay declared before `m_entry`, which is sized by the checked slot.
SingleTrigHostDlg::SingleTrigHostDlg(const EntrySlot &slot, const quint8 *entry, const quint8 *selections,
                                     QWidget *parent)
    : QDialog(parent), m_slot(CheckedEntrySlot(slot)), m_entry(CopiedOrZero(entry, m_slot.bytes)),
      m_selections(CopiedOrZero(selections, kSelectionBytes)), m_editor(SingleTrigEditors::Create(slot.kind))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = new QVBoxLayout(this);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frEditor"));
    m_frame->setFixedSize(kEditorSize, kEditorSize);
    column->addWidget(m_frame, 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout;
    m_default = new QPushButton(tr("Default"), this);
    m_default->setObjectName(QStringLiteral("bnDefault"));
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("bnOK"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("bnCancel"));
    // Enter in one of the editor's edits is not OK: the user presses OK.
    for (QPushButton *button : {m_default, m_ok, m_cancel})
        button->setAutoDefault(false);
    row->addWidget(m_default);
    row->addStretch(1);
    row->addWidget(m_ok);
    row->addWidget(m_cancel);
    column->addLayout(row);

    if (m_editor) {
        QByteArray record(kRecordBytes, '\0');
        auto *bytes = reinterpret_cast<quint8 *>(record.data());
        std::memcpy(bytes + kSelectionOffset, m_selections.constData(), kSelectionBytes);
        std::memcpy(bytes + m_slot.offset, m_entry.constData(), m_slot.bytes);
        m_editor->Exchange(false, bytes);
        // The layout makes the frame the widget's parent, and so its owner.
        if (QWidget *widget = m_editor->Widget()) {
            auto *frameLayout = new QVBoxLayout(m_frame);
            frameLayout->setContentsMargins(0, 0, 0, 0);
            frameLayout->addWidget(widget);
            widget->show();
        }
        // Byte 231 is filled from the caller's selections; zero there, as with null selections,
        // shows the defaults.
        if (bytes[kSetBeforeOffset])
            m_editor->RefreshEditor();
        else
            m_editor->Reset();
    }
    m_default->setEnabled(HasEditor());
    m_ok->setEnabled(HasEditor());
    // Needs the buttons and their object names to exist already: bnOK is matched to
    // on_bnOK_clicked.
    QMetaObject::connectSlotsByName(this);
}

// The editor goes before the frame that holds its widget.
SingleTrigHostDlg::~SingleTrigHostDlg() = default;

void SingleTrigHostDlg::on_bnOK_clicked()
{
    if (!m_editor)
        return;
    QByteArray record(kRecordBytes, '\0');
    auto *bytes = reinterpret_cast<quint8 *>(record.data());
    m_editor->Exchange(true, bytes);
    // Bytes the editor leaves unwritten come out as zero, not as the caller's earlier values.
    m_entry = record.mid(m_slot.offset, m_slot.bytes);
    m_selections = record.mid(kSelectionOffset, kSelectionBytes);
    accept();
}

void SingleTrigHostDlg::on_bnDefault_clicked()
{
    if (m_editor)
        m_editor->Reset();
}

void SingleTrigHostDlg::on_bnCancel_clicked()
{
    reject();
}
