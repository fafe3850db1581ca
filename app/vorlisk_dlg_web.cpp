// The window's commands of the device web interface.
#include "app/vorlisk_dlg.h"

void CVorliskDlg::OnBnClickedFirmwareGet() {}

void CVorliskDlg::OnBnClickedP2pGet() {}

void CVorliskDlg::OnBnClickedP2pSave() {}

void CVorliskDlg::OnNMDblclkDeviceList(int) {}

void CVorliskDlg::OnBnClickedOpenWeb() {}

void CVorliskDlg::OnSettings() {}
