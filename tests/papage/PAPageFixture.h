#pragma once

// A protocol-analyzer page bound to a stand-in slot, as the page suites
// start one: the slot and protocol set, the device's protocols taken.

#include "DecodeSpy.h"

#include "page/ui/LaToolBar.h"
#include "papage/ui/PASubWindow.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace PAPageFixture
{
inline std::unique_ptr<PASubWindow> BoundPage(int slot, int protocolId = DecodeSpy::kSpyId)
{
    std::unique_ptr<PASubWindow> page(new PASubWindow);
    page->iVMIndex = slot;
    page->iProtocolID = protocolId;
    page->strFilePath = QStringLiteral("C:/data/run1.VKW");
    page->OnDeviceSelected();
    return page;
}

// The toolbar's search box: its text and its field list.
inline QLineEdit *SearchEdit(PASubWindow *page)
{
    return page->ToolBar()->findChild<QLineEdit *>(QStringLiteral("bnPaSearchEdit"));
}
inline QComboBox *SearchFields(PASubWindow *page)
{
    return page->ToolBar()->findChild<QComboBox *>(QStringLiteral("bnPaSearchSelect"));
}
} // namespace PAPageFixture
