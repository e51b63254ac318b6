#define DOCTEST_CONFIG_IMPLEMENT
#include "tests/support/test.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        words.push_back(WideToAnsi(argv[i]));
    }
    std::vector<const char*> arguments;
    for (const std::string& word : words) {
        arguments.push_back(word.c_str());
    }
    return doctest::Context(argc, arguments.data()).run();
}
