#pragma once

// The report selectors the registrar takes. The program gives them no meaning of its own: it sends the number
// and the registrar chooses what to print.

// The kind of a daily report, the selector of A1h (PrintReport).
enum ReportKind : int {
    ReportZ = 0,                  // "Z-отчет": closes the shift
    ReportX = 1,                  // "X-отчет"
    ReportControlTapeReset = 2,   // "Обнуление контрольной ленты"
    ReportControlTapeUnload = 5,  // unloads the control tape (TKM family)
};

// The kind of an additional report, the selector of A6h (PrintAdditionalReport). Windows that let the user
// type the kind send any number they hold; these are the kinds the program names.
enum AdditionalReportKind : int {
    AdditionalReportDepartments = 0,      // "Отчет по отделам"
    AdditionalReportOperators = 1,        // "Отчет по операторам"
    AdditionalReportControlTape = 2,      // "Вывести контрольную ленту"
    AdditionalReportNetworkSettings = 3,  // the network settings
    AdditionalReportLastListed = 4,       // the last kind the recipients window's hint lists; the registrar's meaning
};
