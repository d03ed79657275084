// Writes the small Excel workbook files the tests open: one per BIFF version
// the writer offers, each with two sheets of numbers and of accented and
// non-Latin text. Run with `npm install && npm run generate` here; the files
// are committed, so the tests never need npm.
'use strict';
const path = require('path');
const fs = require('fs');
const XLSX = require('xlsx');
const CFB = require('cfb');

const out = path.join(__dirname, '..', '..', 'tests', 'fixtures', 'excel');

function workbook() {
  const wb = XLSX.utils.book_new();
  const numbers = XLSX.utils.aoa_to_sheet([
    ['Item', 'Amount'],
    ['Apples', 12.5],
    ['Pears', -3],
    ['Total', 9.5],
  ]);
  const text = XLSX.utils.aoa_to_sheet([
    ['Café', 'naïve'],
    ['Привет', '日本語'],
    [42, 'Apples'],
  ]);
  XLSX.utils.book_append_sheet(wb, numbers, 'Numbers');
  XLSX.utils.book_append_sheet(wb, text, 'Données');
  return wb;
}

// A workbook stream above 4096 bytes: its sectors are chained in the
// container's main allocation table, not in the mini stream.
function manyStrings() {
  const wb = XLSX.utils.book_new();
  const rows = [];
  for (let i = 0; i < 400; i++) rows.push(['Zeile ' + i + ' – ü', i * 1.5]);
  XLSX.utils.book_append_sheet(wb, XLSX.utils.aoa_to_sheet(rows), 'Viele');
  return wb;
}

// The writer turns the letters of a version 5 sheet name that are not ASCII
// into "_"; the file is to hold the name as that version does, in the
// Windows Latin-1 code page its CODEPAGE record names.
function withLatin1SheetName(file) {
  const container = CFB.read(fs.readFileSync(file), { type: 'buffer' });
  const entry = CFB.find(container, 'Book');
  const stream = Buffer.from(entry.content);
  const written = Buffer.from('Donn_es', 'latin1');
  const at = stream.indexOf(written);
  if (at < 0) throw new Error('no sheet name "Donn_es" in ' + file);
  stream[at + 4] = 0xe9;
  entry.content = stream;
  fs.writeFileSync(file, CFB.write(container, { type: 'buffer' }));
}

const books = [
  ['biff2', 'biff2.xls', workbook],
  ['biff5', 'biff5.xls', workbook],
  ['biff8', 'biff8.xls', workbook],
  ['biff8', 'biff8-many.xls', manyStrings],
];
for (const [bookType, name, make] of books) {
  const file = path.join(out, name);
  XLSX.writeFile(make(), file, { bookType, bookSST: true });
  if (bookType === 'biff5') withLatin1SheetName(file);
  console.log('wrote', name);
}
