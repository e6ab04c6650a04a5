/*
 * Generates near-identical empty dialogs from one macro, so that callers can already create and
 * open them by class name. Each use of the macro defines a QDialog subclass whose constructor sets
 * the object name and title, and whose Giris() shows it modally. Giris() blocks until the dialog
 * closes; with no controls inside, Escape or the close button ends it with QDialog::Rejected. The
 * macro is undefined at the end, so including files cannot use it.
 */
#pragma once

#include <QDialog>

namespace zelvio::app {

// Windows that the program creates at start but whose content comes with their own subsystem. Each
// is a modal dialog of the right class name, so the window list and the menus are complete today
// and a window's real class replaces its line here when it lands.
#define ZELVIO_PLACEHOLDER_FORM(Name, Caption)                                                                   \
    class Name : public QDialog {                                                                                \
    public:                                                                                                      \
        explicit Name(QWidget *parent = nullptr) : QDialog(parent)                                               \
        {                                                                                                        \
            setObjectName(QStringLiteral(#Name));                                                                \
            setWindowTitle(QStringLiteral(Caption));                                                             \
        }                                                                                                        \
        int Giris() { return exec(); }                                                                           \
    };

// The first argument becomes the class name and, through #Name, the object name: this line gives
// class Turunler_Form, object name "Turunler_Form" and title "Ürünler". The object name tells
// apart the windows that share the title "Filtre", as the classes have no Q_OBJECT and their
// meta-object still reports QDialog. The caption must be a string literal, because QStringLiteral
// works at compile time. When a real class takes one of these names, its line has to go, or
// including both headers defines the class twice.
ZELVIO_PLACEHOLDER_FORM(Turunler_Form, "Ürünler")
ZELVIO_PLACEHOLDER_FORM(TurunGiris_Form, "Ürün Kartı")
ZELVIO_PLACEHOLDER_FORM(TKDV_Form, "Kdv Tanımları")
ZELVIO_PLACEHOLDER_FORM(TBirim_Form, "Birim Tanımları")
ZELVIO_PLACEHOLDER_FORM(TMarka_Form, "Marka Tanımları")
ZELVIO_PLACEHOLDER_FORM(TDoviz_Form, "Döviz Kurları")
ZELVIO_PLACEHOLDER_FORM(TFirma_Bilgileri, "Şirket Bilgileri")
ZELVIO_PLACEHOLDER_FORM(TKayitBilgi_Form, "Kayıt Bilgisi")
ZELVIO_PLACEHOLDER_FORM(TFis_Form, "İşlemler")
ZELVIO_PLACEHOLDER_FORM(TFisGiris_Form, "İşlem Girişi")
ZELVIO_PLACEHOLDER_FORM(TVtFilter_Form, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmStringForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmFloatForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmIntegerForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmDateForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmDateTimeForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmListLinkForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TmComboForm, "Filtre")
ZELVIO_PLACEHOLDER_FORM(TurunHareket_Form, "Ürün Hareketleri")
ZELVIO_PLACEHOLDER_FORM(TIslemSil_Form, "Tüm İşlemleri Sil")
ZELVIO_PLACEHOLDER_FORM(TFiyatGuncelle_Form, "Ürün Fiyatlarını Güncelle")
ZELVIO_PLACEHOLDER_FORM(TYeniFiyat_Form, "Yeni Fiyat")
ZELVIO_PLACEHOLDER_FORM(TEtiketAyar_Form, "Etiket Ayarı")
ZELVIO_PLACEHOLDER_FORM(TparaustuForm, "Para Üstü")
ZELVIO_PLACEHOLDER_FORM(TPDT_EnvanterForm, "Envanter")
ZELVIO_PLACEHOLDER_FORM(Tplasiyer_form, "Plasiyer Tanımları")
ZELVIO_PLACEHOLDER_FORM(TTopluEtiket_Form, "Toplu Etiket Baskı")
ZELVIO_PLACEHOLDER_FORM(TfEtiketBaski, "Etiket Baskı")
ZELVIO_PLACEHOLDER_FORM(TfRaporTasarla, "Rapor Tasarla")
ZELVIO_PLACEHOLDER_FORM(TfXLSStokAL, "Excel Stok Yükle")
ZELVIO_PLACEHOLDER_FORM(TkodaraForm, "Ürün Ara")

#undef ZELVIO_PLACEHOLDER_FORM

} // namespace zelvio::app
