// The DEFINE variables and "&" macros of a script, resolved as a query run resolves them,
// with answers to the macro questions taken from the input.
// Rules checked: the script keeps its number of lines (so that an error's line number
// stays right); a script without "&" and without "DEFINE" comes back unchanged.
#include "formats/UDefinedValuesParser.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInit(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    FuzzedDataProvider data(bytes, size);
    // Answers to the macro questions: never a line break (an input box holds one line).
    QStringList answers;
    const int answerCount = data.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < answerCount; ++i) {
        QString answer = FuzzText(data, 12);
        answer.replace(u'\n', u' ');
        answers << answer;
    }
    const bool cancel = data.ConsumeBool();
    const std::string rest = data.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(rest.data(), qsizetype(rest.size()));
    const QStringList original = text.split(u'\n');

    QStringList lines = original;
    TDefinedValuesParser parser(&lines);
    int asked = 0;
    parser.SetAskValueFunc([&](const QString&, const QString&, QString& value) {
        if (!answers.isEmpty()) value = answers.at(asked++ % answers.size());
        return !cancel;
    });
    parser.Resolve();
    parser.Macros();

    FuzzCheck(lines.size() == original.size(), "the script's line count changed",
              FuzzShow(original) + QStringLiteral("\nbecame ") + FuzzShow(lines));
    if (!text.contains(u'&') && !text.contains(QLatin1String("DEFINE")))
        FuzzCheck(lines == original, "a script without DEFINE and macros changed",
                  FuzzShow(original) + QStringLiteral("\nbecame ") + FuzzShow(lines));
    return 0;
}
