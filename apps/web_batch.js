// What the batch module gives its worker's script: each call copies its bytes out
// of the module's memory and hands them to the handlers the script set on the
// module (Module.batch).
mergeInto(LibraryManager.library, {
  paycalc_batch_sheets: function (text, size) { Module.batch.sheets(HEAPU8.slice(text, text + size)); },
  paycalc_batch_reports: function (text, size) { Module.batch.reports(HEAPU8.slice(text, text + size)); },
  paycalc_batch_page: function (bytes, size) { Module.batch.page(HEAPU8.slice(bytes, bytes + size)); },
  paycalc_batch_progress: function (computed, refused, pages, bytesRead) {
    Module.batch.progress(computed, refused, pages, bytesRead);
  },
  paycalc_pdf_bytes: function (bytes, size) { Module.batch.pdf(HEAPU8.slice(bytes, bytes + size)); },
});
