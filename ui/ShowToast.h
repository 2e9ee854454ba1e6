#pragma once
// The phone's own short toast notice. Only Android has one, and the message box asks for it only
// when the program runs there. No platform this program is built for has a native toast (and so
// no current activity to ask), so a request keeps its text and shows nothing; screens that need a
// visible notice everywhere use SimpleToast.

#include <string>

class ShowToast {
 public:
  std::string toastString;  // the text of the last request

  // Keeps the text; with a native toast this would hand showToast to the interface thread.
  void showToastOnUiThread(const std::string& toastString);
  // The interface-thread half that makes and shows the native toast: nothing to do here.
  void showToast() {}
};
