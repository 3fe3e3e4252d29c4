// The staff-list page's worker for workbooks: a workbook list made CSV text and the
// sheets made a workbook, off the page's own thread (a long list's workbook takes
// seconds to pack). Started with the page, so that a run fetches nothing.
import { workbookToCsv } from './workbook_in.mjs';
import { sheetsWorkbook } from './workbook_out.mjs';

onmessage = async (event) => {
  const message = event.data;
  try {
    if (message.type === 'read') {
      const sheet = await workbookToCsv(new Uint8Array(message.bytes), message.fileName);
      if (sheet.error) postMessage({ id: message.id, error: sheet.error });
      else postMessage({ id: message.id, csv: sheet.csv }, [sheet.csv.buffer]);
    } else if (message.type === 'write') {
      const book = sheetsWorkbook(new Uint8Array(message.sheets), message.lines, message.kind);
      postMessage({ id: message.id, book }, [book.buffer]);
    }
  } catch (error) {
    postMessage({ id: message.id, fault: String((error && error.message) || error) });
  }
};
postMessage({ type: 'ready' });
