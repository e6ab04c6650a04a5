#pragma once

namespace zelvio::devices {

// Texts of the scale exports, exactly as the user sees them.
inline constexpr const char16_t *kNoScaleProductMessage = u"NPlu barkod tanımı veya bu tanıma uygun kayıt bulunamadı";
inline constexpr const char16_t *kPortCaption = u"Kavrena";
inline constexpr const char16_t *kPortPrompt = u"Terazi Port No";
inline constexpr const char16_t *kTcpDatMissingMessage = u"GTCP80.exe TCP.dat dosyasını oluşturamadı";
inline constexpr const char16_t *kTransferDoneMessage = u"Terazi transfer işlemi tamamlanmıştır";
inline constexpr const char16_t *kPerkonDoneMessage =
    u"LS 2615E (Perkon) Terazi için ls2615e.txt adından ürün dosyası oluşturuldu.";
// "Cas Terazi için cas." + extension + " adından ürün dosyası oluşturuldu."
inline constexpr const char16_t *kCasDoneMessage = u"Cas Terazi için cas.xlsx adından ürün dosyası oluşturuldu.";

// Our own texts for what the scale tools' contract leaves open.
// %1 the file name, %2 the system's reason.
inline constexpr const char16_t *kFileWriteFailedMessage = u"%1 dosyası yazılamadı.\n%2";
inline constexpr const char16_t *kFileDeleteFailedMessage = u"%1 dosyası silinemedi.\n%2";
// The port becomes part of a file name and of the sender's arguments: only digits are accepted.
inline constexpr const char16_t *kBadPortMessage = u"Terazi port numarası yalnızca rakamlardan oluşmalıdır.";
// %1 the text found in "retvals".
inline constexpr const char16_t *kRetvalsUnreadableMessage = u"Terazi transfer sonucu (retvals) okunamadı: %1";
// %1 the program's name.
inline constexpr const char16_t *kProgramCrashedMessage = u"%1 beklenmedik biçimde sona erdi.";

} // namespace zelvio::devices
