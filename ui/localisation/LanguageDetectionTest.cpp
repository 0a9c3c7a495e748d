// ui/localisation/LanguageDetectionTest.cpp — the built-in greetings and the log of their guesses.
#include "ui/localisation/LanguageDetectionTest.h"

#include "platform/scene/Log.h"
#include "platform/text/Json.h"
#include "ui/localisation/LanguageDetection.h"

namespace vendrel {
namespace {

// One greeting per entry of the guess's table, in its order. Sr-SP, uk-UA, zh-CN and zh-HK share their pattern
// with an entry before them, so their guesses come out wrong whatever the greeting.
constexpr const char* greetings = R"json([
  {"language": "Arabic", "code": "ar-SA", "greeting": "مرحبا"},
  {"language": "Czech", "code": "cs-CZ", "greeting": "Dobrý den, jak se máš?"},
  {"language": "Danish", "code": "da-DK", "greeting": "Hej, hvordan har du det?"},
  {"language": "German", "code": "de-DE", "greeting": "Guten Tag, ich freue mich"},
  {"language": "Greek", "code": "el-GR", "greeting": "Γεια σου"},
  {"language": "English (UK)", "code": "en-GB", "greeting": "Hello, how are you?"},
  {"language": "English (US)", "code": "en-US", "greeting": "Hi there, nice color!"},
  {"language": "Spanish", "code": "es-ES", "greeting": "¡Hola! ¿Cómo estás?"},
  {"language": "Finnish", "code": "fi-FI", "greeting": "Terve, kaikki on hyvin?"},
  {"language": "French", "code": "fr-FR", "greeting": "Bonjour, je m'appelle Marie"},
  {"language": "Hebrew", "code": "he-IL", "greeting": "שלום"},
  {"language": "Hindi", "code": "hi-IN", "greeting": "नमस्ते"},
  {"language": "Hungarian", "code": "hu-HU", "greeting": "Szia, te hogy vagy?"},
  {"language": "Indonesian", "code": "id-ID", "greeting": "Selamat pagi, saya Budi"},
  {"language": "Italian", "code": "it-IT", "greeting": "Ciao, io sono Luca"},
  {"language": "Japanese", "code": "ja-JP", "greeting": "こんにちは"},
  {"language": "Korean", "code": "ko-KR", "greeting": "안녕하세요"},
  {"language": "Dutch", "code": "nl-NL", "greeting": "Hallo, ik ben Sanne"},
  {"language": "Norwegian", "code": "no-NO", "greeting": "Hei og velkommen"},
  {"language": "Polish", "code": "pl-PL", "greeting": "Dzień dobry, jest miło"},
  {"language": "Portuguese", "code": "pt-BR", "greeting": "Oi, eu sou a Ana"},
  {"language": "Romanian", "code": "ro-RO", "greeting": "Salut, ce faci? Este bine"},
  {"language": "Russian", "code": "ru-RU", "greeting": "Привет"},
  {"language": "Slovak", "code": "sk-SK", "greeting": "Ahoj, ako si?"},
  {"language": "Serbian", "code": "sr-SP", "greeting": "Здраво"},
  {"language": "Swedish", "code": "sv-SE", "greeting": "God morgon, jag heter Anna"},
  {"language": "Thai", "code": "th-TH", "greeting": "สวัสดี"},
  {"language": "Turkish", "code": "tr-TR", "greeting": "Merhaba, ben Ayşe"},
  {"language": "Ukrainian", "code": "uk-UA", "greeting": "Привіт"},
  {"language": "Vietnamese", "code": "vi-VN", "greeting": "Bạn ơi, khỏe chứ?"},
  {"language": "Chinese (Simplified)", "code": "zh-CN", "greeting": "你好"},
  {"language": "Chinese (Traditional)", "code": "zh-HK", "greeting": "你好"}
])json";

} // namespace

// Parses the built-in greetings, passes each one to the language guess and compares the answer
// with the code stored beside it. One text collects the results; it is logged once and also
// returned. start() runs this when the component starts, and the method table offers the same
// method by name, so it can be run again: no state is kept between runs. A wrong guess shows only
// as [WRONG] in the text and stops nothing.
std::string LanguageDetectionTest::runTest() {
    std::string log = "detection: \n";
    // A named local keeps the parsed document alive for the whole loop that reads from it. If
    // parsing fails, the loop is skipped and the result is just the heading line.
    const std::optional<plat::JsonDocument> document = plat::JsonDocument::parse(greetings);
    if (document)
        for (const plat::JsonValue entry : document->root()) {
            // Copied into a std::string because the result line below joins it with +.
            const std::string greeting(entry["greeting"].text());
            // The code is compared whole, region included: a guess of en-US for the en-GB greeting
            // counts as wrong.
            const std::string expected(entry["code"].text());
            // The guess reads the greeting as JSON writes it, quotation marks included.
            const std::string guess = LanguageDetection::guessLanguage(plat::Json(greeting).dump());
            // The French greeting, guessed as fr-FR, gives "Bonjour, je m'appelle Marie :
            // fr-FR(fr-FR)[OK]". The parentheses round the conditional are needed, since + binds
            // tighter than == and ?: and would pull the joined text into the condition.
            log += greeting + " : " + guess + "(" + expected + ")" + (guess == expected ? "[OK]" : "[WRONG]") + "\n";
        }
    plat::Log::info(log);
    return log;
}

} // namespace vendrel
