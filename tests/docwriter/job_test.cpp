// Starting and ending a job: its dialogs, and what happens to the files in its folder.
#include <windows.h>

#include <dlgs.h>

#include <set>

#include "docwriter/output_file.h"
#include "platform/win/library.h"
#include "tests/docwriter/written_document.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/printer_data.h"
#include "tests/support/process.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

using namespace printer_data;

namespace {

using Names = std::set<std::wstring>;
using Texts = std::vector<std::wstring>;

constexpr int kOvdfFilter = 0;
constexpr int kPdfFilter = 1;

const ByteBuffer kOldContents(100'000, 'x');
const std::wstring kQuestion = L"Save: The file has existed. Do you want overwrite the file?";
const std::wstring kCanceled = L"Cancel: Print job canceled";
const std::wstring kSaveFailed = L"Save failed: Cant create file, file occured or denied!";

// An empty folder, and the library in use with that folder as the automatic one.
class Session : Pinned {
public:
    explicit Session(uint32_t options) {
        static int count = 0;
        folder_ = L"C:\\jobs" + std::to_wstring(++count);
        CreateDirectoryW(folder_.c_str(), nullptr);
        SetPrinterNumber(kOptions, options);
        SetPrinterText(kAutomaticFolder, folder_ + L'\0');
        DocWriter().Lib_Initialize(TestPrinter());
    }
    ~Session() { DocWriter().Lib_Uninitialize(); }

    std::wstring Path(const std::wstring& name) const { return folder_ + L'\\' + name; }

    Names Files() const { return FilesIn(folder_); }

private:
    std::wstring folder_;
};

WrtDocHandle* StartWithPage(const std::wstring& jobName) {
    WrtDocHandle* doc = DocWriter().Doc_Create(jobName.c_str());
    REQUIRE(doc);
    CHECK(DocWriter().Page_Create(doc, &kA4Page) == WRT_OK);
    CHECK(DocWriter().Page_Close(doc) == WRT_OK);
    return doc;
}

void Print(const std::wstring& jobName) {
    CHECK(DocWriter().Doc_Close(StartWithPage(jobName), true) == WRT_OK);
}

Texts MessagesOf(const DialogScript& script) {
    Texts messages;
    for (const auto& [caption, message] : script.Shown()) {
        messages.push_back(message.empty() ? L"dialog" : caption + L": " + message);
    }
    return messages;
}

HWND NameBoxOf(HWND dialog) {
    const HWND combo = GetDlgItem(dialog, cmb13);
    return combo && IsWindowVisible(combo) ? combo : GetDlgItem(dialog, edt1);
}

DialogScript::Step SaveAs(const std::wstring& path, int filter) {
    return [=](HWND dialog) {
        const HWND types = GetDlgItem(dialog, cmb1);
        SendMessageW(types, CB_SETCURSEL, filter, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(cmb1, CBN_SELENDOK), reinterpret_cast<LPARAM>(types));
        SetWindowTextW(NameBoxOf(dialog), path.c_str());
        Press(dialog, IDOK);
    };
}

// Opening a file of that type then makes a folder named after it.
void WatchOpening(const std::wstring& extension) {
    const std::wstring command = L"cmd.exe /c mkdir \"%1.opened\"";
    RegSetValueW(HKEY_CLASSES_ROOT, extension.c_str(), REG_SZ, L"Watched", 0);
    RegSetValueW(HKEY_CLASSES_ROOT, L"Watched\\shell\\open\\command", REG_SZ, command.c_str(), 0);
}

}  // namespace

TEST_CASE("the save dialog suggests a name and PDF; cancelling it ends the job") {
    const Session session(kOverwrite);
    const DialogScript script({[](HWND dialog) {
                                   CHECK(TextOf(NameBoxOf(dialog)) == L"Q3_ Report");
                                   CHECK(TextOf(GetDlgItem(dialog, cmb1)) == L"PDF Files");
                                   CHECK(SendDlgItemMessageW(dialog, cmb1, CB_GETCOUNT, 0, 0) == 2);
                                   Press(dialog, IDCANCEL);
                               },
                               DialogScript::Answer(IDOK)});
    CHECK(DocWriter().Doc_Create(L"Microsoft Word - Q3: Report.doc") == nullptr);
    CHECK(MessagesOf(script) == Texts{L"dialog", kCanceled});
}

TEST_CASE("the file type chosen in the dialog gives the extension and the format") {
    const Session session(kOverwrite);
    const DialogScript script({SaveAs(session.Path(L"a.1"), kOvdfFilter), SaveAs(session.Path(L"b"), kPdfFilter)});
    Print(L"job");
    Print(L"job");
    CHECK(session.Files() == Names{L"a.1.ovdf", L"b.pdf"});
    CHECK(WrittenDocument(session.Path(L"a.1.ovdf")).File().GetDoc().GetPageCount() == 1);
    CHECK(Copy(Bytes(LoadFile(session.Path(L"b.pdf"))).first(4)) == Hex("25 50 44 46"));
}

TEST_CASE("without an automatic folder the dialog asks") {
    ClearPrinterData();
    SetPrinterNumber(kOptions, kAutomaticName);
    DocWriter().Lib_Initialize(TestPrinter());
    const DialogScript script({DialogScript::Answer(IDCANCEL), DialogScript::Answer(IDOK)});
    CHECK(DocWriter().Doc_Create(L"a.ovdf") == nullptr);
    CHECK(MessagesOf(script) == Texts{L"dialog", kCanceled});
    DocWriter().Lib_Uninitialize();
}

TEST_CASE("an existing file is overwritten only after a yes") {
    const Session session(kAutomaticName);
    const std::wstring path = session.Path(L"a.ovdf");
    SaveFile(path, kOldContents);

    SUBCASE("cancel") {
        const DialogScript script({DialogScript::Answer(IDCANCEL)});
        CHECK(DocWriter().Doc_Create(L"a.ovdf") == nullptr);
        CHECK(MessagesOf(script) == Texts{kQuestion});
        CHECK((LoadFile(path) == kOldContents));
    }
    SUBCASE("no, until another name is chosen") {
        const DialogScript script({DialogScript::Answer(IDNO), SaveAs(path, kOvdfFilter), DialogScript::Answer(IDNO),
                                   SaveAs(session.Path(L"b.ovdf"), kOvdfFilter)});
        Print(L"a.ovdf");
        CHECK(MessagesOf(script) == Texts{kQuestion, L"dialog", kQuestion, L"dialog"});
        CHECK(session.Files() == Names{L"a.ovdf", L"b.ovdf"});
        CHECK((LoadFile(path) == kOldContents));
    }
    SUBCASE("yes, and nothing of the longer file remains") {
        const DialogScript script({DialogScript::Answer(IDYES)});
        Print(L"a.ovdf");
        CHECK(MessagesOf(script) == Texts{kQuestion});
        CHECK(LoadFile(path).size() < 1000);
        CHECK(session.Files() == Names{L"a.ovdf"});
    }
}

TEST_CASE("a job that does not end well leaves the folder as it was") {
    const Session session(kAutomaticName | kOverwrite);
    const std::wstring path = session.Path(L"a.ovdf");
    SaveFile(path, kOldContents);
    const DialogScript script({DialogScript::Answer(IDOK)});
    CKXFile reader;
    Texts expected;

    SUBCASE("aborted") {
        for (const wchar_t* name : {L"a.ovdf", L"new.ovdf"}) {
            WrtDocHandle* doc = StartWithPage(name);
            CHECK(session.Files() == Names{L"a.ovdf"});
            CHECK(DocWriter().Doc_Close(doc, false) == WRT_OK);
        }
    }
    SUBCASE("the file is in use from the start") {
        reader.Open(path.c_str(), KXFILE_READ);
        CHECK(DocWriter().Doc_Create(L"a.ovdf") == nullptr);
        expected = {kSaveFailed};
    }
    SUBCASE("the file is in use at the end") {
        WrtDocHandle* doc = StartWithPage(L"a.ovdf");
        reader.Open(path.c_str(), KXFILE_READ);
        CHECK(DocWriter().Doc_Close(doc, true) == WRT_FAILED);
        expected = {kSaveFailed};
    }
    SUBCASE("writing breaks off") {
        CHECK_FALSE(SaveWhole(path, [](CKXStream& file) { return file.Write("new", 3) == 0; }));
        CHECK_FALSE(SaveWhole(path, [](CKXStream&) -> bool { throw WriteFailed("the disk is full"); }));
    }
    CHECK(MessagesOf(script) == expected);
    CHECK(session.Files() == Names{L"a.ovdf"});
    CHECK((LoadFile(path) == kOldContents));
}

TEST_CASE("a folder that is gone fails the job before its first page") {
    const Session session(kAutomaticName | kOverwrite);
    RemoveDirectoryW(session.Path(L"").c_str());
    const DialogScript script({DialogScript::Answer(IDOK)});
    CHECK(DocWriter().Doc_Create(L"a.ovdf") == nullptr);
    CHECK(MessagesOf(script) == Texts{kSaveFailed});
}

TEST_CASE("whatever a job is called, its file lands in the automatic folder") {
    const Session session(kAutomaticName | kOverwrite);
    const DialogScript script;
    for (const std::wstring& name : Texts{L"..\\up", L"a:stream", L"NUL", L"\u62A5\u544A", std::wstring(300, L'n')}) {
        Print(name);
    }
    const std::wstring longest(MAX_PATH - 1 - session.Path(L"").size(), L'n');
    CHECK(session.Files() == Names{L".._up", L"a_stream", L"_NUL", L"\u62A5\u544A", longest});
}

TEST_CASE("the shell opens a saved document, and nothing else") {
    WatchOpening(L".ovdf");
    WatchOpening(L".script");
    const Session session(kAutomaticName | kOverwrite | kOpenSaved);
    const DialogScript script({DialogScript::Answer(IDOK)});
    Print(L"a.script");

    SaveFile(session.Path(L"old.ovdf"), kOldContents);
    DocWriter().Doc_Close(StartWithPage(L"old.ovdf"), false);
    WrtDocHandle* failing = StartWithPage(L"old.ovdf");
    CKXFile reader;
    reader.Open(session.Path(L"old.ovdf").c_str(), KXFILE_READ);
    CHECK(DocWriter().Doc_Close(failing, true) == WRT_FAILED);

    Print(L"good.ovdf");
    CHECK(WaitUntil([&] { return session.Files().contains(L"good.ovdf.opened"); }));
    CHECK(session.Files() == Names{L"a.script", L"old.ovdf", L"good.ovdf", L"good.ovdf.opened"});
}

TEST_CASE("a call without its document or its records does nothing") {
    OnePageJob job;
    const DocWriterLibrary& library = DocWriter();
    const TestRun run(0, 0, L"a");
    const KXPText stepless{.text = L"a"};
    const KXPBltPos position{};
    CHECK(library.Page_Create(nullptr, &kA4Page) == WRT_NOTHING);
    CHECK(library.Page_Close(nullptr) == WRT_NOTHING);
    CHECK(library.Page_Create(job.doc(), nullptr) == WRT_NOTHING);
    CHECK(library.Wrt_TextOut(job.doc(), run.text.get(), nullptr, nullptr, nullptr, nullptr, nullptr) == WRT_NOTHING);
    CHECK(library.Wrt_TextOut(job.doc(), &stepless, &run.font, nullptr, nullptr, nullptr, nullptr) == WRT_NOTHING);
    CHECK(library.Wrt_Glyph(job.doc(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) == WRT_NOTHING);
    CHECK(library.Wrt_Image(job.doc(), nullptr, nullptr, nullptr, &position, nullptr) == WRT_NOTHING);
    CHECK(library.Doc_Close(nullptr, true) == WRT_OK);
    CHECK(job.Read().Objects().empty());
}

TEST_CASE("a job killed in the middle of Doc_Close leaves nothing that the next job does not remove") {
    for (const std::wstring format : {L"pdf", L"ovdf"}) {
        CAPTURE(format);
        const std::wstring folder = L"killed-" + format;
        CreateDirectoryW(folder.c_str(), nullptr);
        const Names usersFiles{L"notes.tmp", L"~ovd.tmp", L"~ovd00000001-0001.txt"};
        for (const std::wstring& name : usersFiles) {
            SaveFile(folder + L"\\" + name, kOldContents);
        }
        const std::wstring killed = folder + L"\\killed." + format;
        const std::wstring ready = L"ready." + format;
        {
            const Process writer(BesideModule(L"closing_job.exe"), killed + L" 200 " + ready);
            REQUIRE(WaitUntil([&] { return FileExists(ready); }));
            // The file cannot be replaced while it is held open, so the writer tries again, with its draft beside it.
            const UniqueHandle held =
                OwnFile(CreateFileW(killed.c_str(), GENERIC_READ, 0, nullptr, CREATE_NEW, 0, nullptr));
            REQUIRE(held);
            REQUIRE(WaitUntil([&] { return FilesIn(folder).size() == usersFiles.size() + 2; }));
            writer.Kill();
        }
        DeleteFileW(killed.c_str());
        REQUIRE(FilesIn(folder).size() == usersFiles.size() + 1);

        PrintJob next(folder + L"\\next." + format);
        next.NewPage();
        next.Finish();
        Names expected = usersFiles;
        expected.insert(L"next." + format);
        CHECK(FilesIn(folder) == expected);
    }
}
