// Reads an exported day of hands with an independent, published hand history parser and checks
// it against the hand file's results and the server's ledger.
//
//   node hands_export_check.js READER_DIR EXPORT HANDS_OUT LEDGER_CHANGE
//
// READER_DIR holds node_modules/@poker-apprentice/hand-history-parser; EXPORT is the output of
// `tamblor-tool hands --export`; HANDS_OUT that of `tamblor-tool hands` on the same day file (one
// line per hand: time, room, pot, net); LEDGER_CHANGE the wallet's change on the server.
// Prints one "ok:" line of figures, or a "FAIL:" line per disagreement and exits 1.
'use strict';
const fs = require('fs');
const path = require('path');

const [readerDir, exportFile, handsOut, ledgerText] = process.argv.slice(2);
const { parseHand } = require(path.join(readerDir, 'node_modules/@poker-apprentice/hand-history-parser'));

// The hand file's hands, in order: time and net (played hands only).
const fileHands = fs.readFileSync(handsOut, 'utf8').split('\n')
  .map((line) => line.match(/^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)  room \d+  pot (\d+)(?:  net ([+-]?\d+))?/))
  .filter(Boolean)
  .map((m) => ({ time: m[1], pot: BigInt(m[2]), net: m[3] === undefined ? null : BigInt(m[3]) }));

const texts = fs.readFileSync(exportFile, 'utf8').split(/\n\s*\n/).map((t) => t.trim()).filter((t) => t.length);
const failures = [];
const fail = (why) => failures.push(why);

(async () => {
  let read = 0, eventHands = 0, checkedStacks = 0, watched = 0;
  let previous = null;  // the hero's stack and net of the hand before, with its place in the file
  for (const [i, text] of texts.entries()) {
    const time = text.split('\n')[0].match(/ - (.*)$/)[1];
    let hand;
    try {
      hand = await parseHand({ hand: text, filename: 'tamblor.txt' });
    } catch (e) {
      fail(`hand ${i + 1} (${time}) did not parse: ${e.message || e}`);
      continue;
    }
    ++read;
    const hero = hand.players.find((p) => p.isHero);
    // The reader names the small blind's post "Small Blind" even when the button posts it.
    const names = new Set(hand.players.map((p) => p.name));
    const who = (name) => (names.has(name) ? name : 'Dealer');
    const put = new Map(), got = new Map();
    const add = (m, k, v) => m.set(k, (m.get(k) || 0n) + BigInt(v));
    const round = new Map();
    for (const a of hand.actions) {
      if (a.type === 'deal-board') round.clear();
      if (a.type === 'post' || a.type === 'call' || a.type === 'bet' || a.type === 'raise') {
        add(put, who(a.playerName), a.amount);
        add(round, who(a.playerName), a.amount);
        if (a.type === 'raise' && round.get(who(a.playerName)) !== BigInt(a.totalBet))
          fail(`hand ${i + 1}: a raise to ${a.totalBet} after ${round.get(who(a.playerName))} in the round`);
      }
      if (a.type === 'return-bet') add(put, who(a.playerName), -BigInt(a.amount));
      if (a.type === 'award-pot') add(got, who(a.playerName), a.amount);
    }
    let inPot = 0n, paid = 0n;
    for (const v of put.values()) inPot += v;
    for (const v of got.values()) paid += v;
    // A money event pays the winner more than the pot; the house adds the difference.
    if (paid > inPot) ++eventHands;
    else if (paid !== inPot) fail(`hand ${i + 1} (${time}): ${inPot} in the pot, ${paid} paid out`);
    // A hand the player only watched (he sat out) has no hero and no result of his.
    if (!hero) { ++watched; previous = null; continue; }
    const net = (got.get(hero.name) || 0n) - (put.get(hero.name) || 0n);

    const at = fileHands.findIndex((h) => h.time === time && h.net !== null);
    if (at < 0) { fail(`hand ${i + 1} (${time}): not in the hand file`); continue; }
    if (fileHands[at].net !== net) fail(`hand ${i + 1} (${time}): net ${net} read, the hand file says ${fileHands[at].net}`);
    if (fileHands[at].pot !== inPot) fail(`hand ${i + 1} (${time}): pot ${inPot} read, the hand file says ${fileHands[at].pot}`);
    const stack = BigInt(hero.chipStack);
    if (previous && previous.at + 1 === at) {
      ++checkedStacks;
      if (previous.stack + previous.net !== stack)
        fail(`hand ${i + 1} (${time}): stack ${stack}, the hand before left ${previous.stack + previous.net}`);
    }
    previous = { at, stack, net };
    fileHands[at].time = null;  // each file hand once
  }
  const fileNet = fileHands.reduce((sum, h) => sum + (h.net || 0n), 0n);
  const ledger = BigInt(ledgerText);
  if (fileNet !== ledger) fail(`the hand file's nets add up to ${fileNet}, the ledger moved ${ledger}`);
  for (const f of failures) console.log('FAIL: ' + f);
  console.log(`${failures.length ? 'summary' : 'ok'}: ${texts.length} hands exported, ${read} read, ` +
    `${fileHands.filter((h) => h.net !== null).length} played in the hand file, ${watched} watched, ${checkedStacks} stacks carried ` +
    `from the hand before, ${eventHands} money-event hands, ledger ${ledger}, disagreements ${failures.length}`);
  process.exit(failures.length ? 1 : 0);
})();
