// PrinterTuner: opens the settings of the print queue.
#include "platform/win/queue_settings.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    if (!ShowQueueSettings()) {
        MessageBoxW(MenuOwner().value_or(nullptr), L"没有安装打印机[OVDPrinter]，可能是由于没有安装KXP System！",
                    L"打印机未安装", MB_OK);
    }
    return 0;
}
