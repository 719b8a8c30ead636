#include "console/printer.h"

namespace lp {

TextChannel printer = channelAbout(SubjectKind::Printer);

namespace {
std::string printerPath;  // empty: "LPT1" in the current directory
}

void setPrinterPath(std::string path) { printerPath = std::move(path); }

void openPrinter() {
  if (printerPath.empty()) {
    openDeviceByName(printer, "LPT1");
  } else {
    openDevice(printer, printerPath);
  }
}

}  // namespace lp
