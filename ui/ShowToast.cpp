/*
 * Stores the latest requested text in toastString, replacing the previous one.
 */
#include "ui/ShowToast.h"

void ShowToast::showToastOnUiThread(const std::string& text) { toastString = text; }
