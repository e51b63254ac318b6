// SetupLauncher, with packages that only pretend, and PrinterTuner. The prefix starts without the queue.
#include <shlwapi.h>
// After windows.h, on which it relies.
#include <commctrl.h>

#include <filesystem>
#include <fstream>

#include "platform/win/library.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

constexpr int kReaderBox = 1000, kWriterBox = 1001;
constexpr int kAbsent = -1;
const std::filesystem::path kFolder = L"C:\\my downloads";

// Lays out the launcher with packages that will end with the given codes.
std::wstring LauncherWith(int reader, int writer) {
    const std::wstring command = L'"' + BesideModule(L"FakeInstaller.exe") + L"\" \"%1\"";
    SHSetValueW(HKEY_CLASSES_ROOT, LR"(Msi.Package\shell\Open\command)", nullptr, REG_SZ, command.c_str(),
                command.size() * sizeof(wchar_t));
    std::filesystem::remove("C:\\ran.txt");
    std::filesystem::create_directory(kFolder);
    for (const auto& [name, outcome] : {std::pair("OVDReader.msi", reader), {"OVDWriter.msi", writer}}) {
        std::filesystem::remove(kFolder / name);
        if (outcome != kAbsent) std::ofstream(kFolder / name) << outcome;
    }
    const std::wstring launcher = kFolder / "SetupLauncher.exe";
    CopyFileW(BinPath(L"SetupLauncher.exe").c_str(), launcher.c_str(), TRUE);
    return launcher;
}

std::string PackagesRun() {
    std::string names;
    std::getline(std::ifstream("C:\\ran.txt"), names);
    return names;
}

// Answers the program's next message box, and tells what it said.
std::wstring Answer(const Process& program, int button) {
    const HWND box = program.NextDialog();
    const std::wstring message = MessageOf(box);
    Press(box, button);
    REQUIRE(WaitUntil([&] { return !IsWindow(box); }));
    return message;
}

void Tick(HWND dialog, int box, bool ticked) {
    CheckDlgButton(dialog, box, ticked ? BST_CHECKED : BST_UNCHECKED);
}

// Wine has no account but the administrator's. The nearest thing is a process that may not read its own groups.
void HideGroups(HANDLE process) {
    HANDLE opened = nullptr;
    REQUIRE(OpenProcessToken(process, WRITE_DAC, &opened));
    const UniqueHandle token(opened);
    ACL nobody;
    SECURITY_DESCRIPTOR security;
    InitializeAcl(&nobody, sizeof nobody, ACL_REVISION);
    InitializeSecurityDescriptor(&security, SECURITY_DESCRIPTOR_REVISION);
    SetSecurityDescriptorDacl(&security, TRUE, &nobody, FALSE);
    REQUIRE(SetKernelObjectSecurity(opened, DACL_SECURITY_INFORMATION, &security));
}

}  // namespace

TEST_CASE("both packages run in order, and one that is missing or fails is named") {
    const struct {
        int reader, writer;
        std::string run;
        std::wstring named;
    } cases[] = {
        {0, ERROR_SUCCESS_REBOOT_REQUIRED, "OVDReader OVDWriter "},
        {kAbsent, 0, "OVDWriter ", L"OVDReader.msi"},
        {ERROR_INSTALL_FAILURE, 0, "OVDReader OVDWriter ", L"OVDReader.msi"},
        {0, ERROR_INSTALL_USEREXIT, "OVDReader OVDWriter ", L"OVDWriter.msi"},
    };
    for (const auto& each : cases) {
        const Process launcher(LauncherWith(each.reader, each.writer));
        Press(launcher.NextDialog(), IDOK);
        if (!each.named.empty()) {
            const std::wstring message = Answer(launcher, IDOK);
            CHECK(message.starts_with(each.named + L" was not installed: "));
            CHECK(message.find(L".msi") == message.rfind(L".msi"));
        }
        CHECK((launcher.ExitCode() == 0) == each.named.empty());
        CHECK(PackagesRun() == each.run);
    }
}

TEST_CASE("only what is ticked runs, and that must be something") {
    const Process launcher(LauncherWith(0, 0));
    const HWND dialog = launcher.NextDialog();
    Tick(dialog, kReaderBox, false);
    Tick(dialog, kWriterBox, false);
    Press(dialog, IDOK);
    CHECK(Answer(launcher, IDOK) == L"At least one component should be selected!");
    Tick(dialog, kWriterBox, true);
    Press(dialog, IDOK);
    CHECK(launcher.ExitCode() == 0);
    CHECK(PackagesRun() == "OVDWriter ");
}

TEST_CASE("leaving the launcher has to be confirmed") {
    const Process launcher(LauncherWith(0, 0));
    const HWND dialog = launcher.NextDialog();
    Press(dialog, IDCANCEL);
    CHECK(Answer(launcher, IDNO) == L"Are you sure you want to exit installer?");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    Answer(launcher, IDYES);
    CHECK(launcher.ExitCode() == 0);
    CHECK(PackagesRun().empty());
}

TEST_CASE("a user who is not known to be an administrator is sent away") {
    const Process launcher(LauncherWith(0, 0), L"", HideGroups);
    REQUIRE(Answer(launcher, IDOK) == L"You should login as administrator account to install Orvela.");
    CHECK(launcher.ExitCode() != 0);
    CHECK(PackagesRun().empty());
}

TEST_CASE("the tuner opens the queue's settings, or says that there is no queue") {
    const Process without(BinPath(L"PrinterTuner.exe"));
    CHECK(Answer(without, IDOK) == L"没有安装打印机[OVDPrinter]，可能是由于没有安装KXP System！");
    CHECK(without.ExitCode() == 0);

    REQUIRE(Process(BinPath(L"OVDQueue.exe"), L"install").ExitCode() == 0);
    const Process tuner(BinPath(L"PrinterTuner.exe"));
    const HWND sheet = tuner.NextDialog();
    CHECK(TabCtrl_GetItemCount(PropSheet_GetTabControl(sheet)) == 2);
    Press(sheet, IDCANCEL);
    CHECK(tuner.ExitCode() == 0);
}
