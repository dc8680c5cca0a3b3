// Plans the simulation once failed, shrunk to the steps that failed them, run
// again against the real service: each must now end with the devices level
// and every word kept. Needs the service program (make server-build).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RealService } from './realService';
import { runPlan } from './simRun';
import type { Plan } from './simSteps';

const CASES: { found: string; plan: Plan }[] = [
  {
    found: 'a 410 that did not come from the service left a book in the trash as deleted elsewhere, out of sync for good',
    plan: {
      seed: 35,
      devices: 4,
      skews: [0, 0, -122719168, 0],
      separate: false,
      steps: [
        { n: 2, at: 12992, op: 'addBook', dev: 3, pick: 0.6663810051977634, pick2: 0.630367056466639 },
        { n: 15, at: 113413, op: 'fault', dev: 3, pick: 0.20829051081091166, pick2: 0.33747072238475084, fault: '410', count: 3 },
        { n: 17, at: 173985, op: 'type', dev: 3, pick: 0.4040015176869929, pick2: 0.9377065503504127 },
      ],
    },
  },
  {
    found: 'a book the restored service had lost came back from the devices without its title',
    plan: {
      seed: 110,
      devices: 4,
      skews: [0, 0, 122047173, 0],
      separate: false,
      steps: [
        { n: 7, at: 71035, op: 'backup', dev: 1, pick: 0.44642343162558973, pick2: 0.5288980242330581 },
        { n: 9, at: 122895, op: 'addBook', dev: 1, pick: 0.3344792553689331, pick2: 0.01935371640138328 },
        { n: 16, at: 178608, op: 'restoreService', dev: 1, pick: 0.9789945054799318, pick2: 0.39386975462548435 },
      ],
    },
  },
  {
    found: 'a 410 on the first exchange of a new book, which cannot mean it was deleted elsewhere, shut the book out of sync for good',
    plan: {
      seed: 186,
      devices: 2,
      skews: [0, 0, -145981827, 0],
      separate: false,
      steps: [
        { n: 2, at: 11498, op: 'addDevice', dev: 0, pick: 0.28314198018051684, pick2: 0.22139855474233627 },
        { n: 16, at: 221253, op: 'fault', dev: 3, pick: 0.8737703673541546, pick2: 0.5787506129126996, count: 3, fault: '410' },
        { n: 17, at: 228721, op: 'addBook', dev: 0, pick: 0.14217038615606725, pick2: 0.6049832310527563 },
        { n: 18, at: 236367, op: 'type', dev: 2, pick: 0.9684503520838916, pick2: 0.7087470847181976 },
      ],
    },
  },
  {
    found: 'a book deleted elsewhere while this device had words waiting for it counted as unsent for good, so the device never looked level',
    plan: {
      seed: 35,
      devices: 4,
      skews: [0, 0, -122719168, 0],
      separate: false,
      steps: [
        { n: 2, at: 12992, op: 'addBook', dev: 3, pick: 0.6663810051977634, pick2: 0.630367056466639 },
        { n: 8, at: 57766, op: 'type', dev: 1, pick: 0.9528853420633823, pick2: 0.6387542996089906 },
        { n: 10, at: 70539, op: 'type', dev: 3, pick: 0.09603011538274586, pick2: 0.2839327482506633 },
        { n: 11, at: 75385, op: 'purgeBook', dev: 1, pick: 0.5491569056175649, pick2: 0.31751985871233046 },
      ],
    },
  },
  {
    found: 'devices that lost the same text to a twice-restored service each set it aside, and every device ended with the same conflict copy three times',
    plan: {
      seed: 74,
      devices: 3,
      skews: [0, -12849115, -38635214, -122264541],
      separate: false,
      steps: [
        { n: 10, at: 205729, op: 'backup', dev: 2, pick: 0.6684177592396736, pick2: 0.7824828159064054 },
        { n: 12, at: 297268, op: 'restoreService', dev: 1, pick: 0.07589740445837379, pick2: 0.015926120802760124 },
        { n: 13, at: 303361, op: 'type', dev: 2, pick: 0.3696356781292707, pick2: 0.5003669972065836 },
        { n: 19, at: 367203, op: 'restoreService', dev: 3, pick: 0.33023091685026884, pick2: 0.1092818530742079 },
      ],
    },
  },
  {
    found: 'an item deleted forever after the backup came back on every device once the service was restored',
    plan: {
      seed: 270,
      devices: 2,
      skews: [0, 0, 0, 0],
      separate: false,
      steps: [
        { n: 5, at: 55625, op: 'signOut', dev: 0, pick: 0.17837393889203668, pick2: 0.3201945920009166 },
        { n: 16, at: 263255, op: 'backup', dev: 2, pick: 0.31960056512616575, pick2: 0.5761003133375198 },
        { n: 18, at: 268468, op: 'purge', dev: 1, pick: 0.537044788710773, pick2: 0.07653198298066854 },
        { n: 25, at: 338694, op: 'restoreService', dev: 2, pick: 0.23782581207342446, pick2: 0.2390617646742612 },
      ],
    },
  },
  {
    found: 'a chapter deleted on one device and brought back by an edit on another went to the end of the book on the device that deleted it, though the book placed it elsewhere',
    plan: {
      seed: 1046,
      devices: 3,
      skews: [0, 0, -161613450, 100422138],
      separate: false,
      steps: [
        { n: 1, at: 60452, op: 'addChapter', dev: 1, pick: 0.6429363917559385, pick2: 0.5863224670756608 },
        { n: 3, at: 73021, op: 'purge', dev: 3, pick: 0.2755072705913335, pick2: 0.7140757767483592 },
        { n: 5, at: 87949, op: 'fault', dev: 1, pick: 0.6581536426674575, pick2: 0.8429386210627854, count: 3, fault: 'drop' },
        { n: 13, at: 140956, op: 'sentence', dev: 1, pick: 0.3924488213378936, pick2: 0.537418661871925 },
      ],
    },
  },
  {
    found: 'a conflict copy sat after its item on the device that made it and at the end on the others, and their Drive mirrors renamed its file back and forth',
    plan: {
      seed: 2015,
      devices: 3,
      skews: [0, 0, 161852738, 0],
      separate: false,
      steps: [
        { n: 6, at: 17397, op: 'kill', dev: 3, pick: 0.04980094823986292, pick2: 0.7816639859229326, ms: 37417 },
        { n: 7, at: 24182, op: 'cut', dev: 2, pick: 0.3785400481428951, pick2: 0.5705454268027097 },
        { n: 12, at: 115572, op: 'type', dev: 1, pick: 0.4740293191280216, pick2: 0.620005528209731 },
      ],
    },
  },
  {
    found: "with a chapter deleted elsewhere in one device's trash, the devices numbered the Drive files differently and renamed them back and forth at every pass",
    plan: {
      seed: 2019,
      devices: 4,
      skews: [0, 0, -102302919, 168308681],
      separate: false,
      steps: [
        { n: 2, at: 73587, op: 'addChapter', dev: 0, pick: 0.12262454978190362, pick2: 0.8947422138880938 },
        { n: 4, at: 90704, op: 'purge', dev: 2, pick: 0.3859828067943454, pick2: 0.15080694993957877 },
      ],
    },
  },
  {
    found: "a chapter deleted on one device and kept in the others' trash as each last saw it was written to Drive by each device in turn, pass after pass",
    plan: {
      seed: 23,
      devices: 4,
      skews: [0, -162973954, -52115220, 0],
      separate: false,
      steps: [
        { n: 4, at: 106478, op: 'type', dev: 1, pick: 0.4644666488748044, pick2: 0.5640702194068581 },
        { n: 5, at: 111453, op: 'purge', dev: 1, pick: 0.2618811840657145, pick2: 0.411523827817291 },
      ],
    },
  },
  {
    found: "an item deleted forever while the service was down came back after a restore: a device's unchanged copy, sent again with everything it held, counted as an edit",
    plan: {
      seed: 3006,
      devices: 4,
      skews: [0, 169803062, 0, 0],
      separate: false,
      steps: [
        { n: 13, at: 250527, op: 'backup', dev: 0, pick: 0.3261583873536438, pick2: 0.07703729113563895 },
        { n: 22, at: 474758, op: 'fault', dev: 3, pick: 0.6135610397905111, pick2: 0.6761253166478127, fault: 'cut', count: 1 },
        { n: 23, at: 484059, op: 'purge', dev: 2, pick: 0.3203181477729231, pick2: 0.5504218193236738 },
        { n: 29, at: 535639, op: 'restoreService', dev: 0, pick: 0.26407664828002453, pick2: 0.7860249201767147 },
      ],
    },
  },
  {
    found: 'an item deleted forever before the backup came back after the restore from a device that had never seen the deletion and sent its old copy again',
    plan: {
      seed: 3133,
      devices: 3,
      skews: [0, -162748132, 68789073, -59638245],
      separate: false,
      steps: [
        { n: 3, at: 61901, op: 'purge', dev: 1, pick: 0.6040427829138935, pick2: 0.14973737369291484 },
        { n: 6, at: 85239, op: 'backup', dev: 0, pick: 0.1841363392304629, pick2: 0.5721908065024763 },
        { n: 10, at: 106409, op: 'restoreService', dev: 0, pick: 0.1531515324022621, pick2: 0.6650497803930193 },
      ],
    },
  },
];

describe('plans the simulation once failed', () => {
  let service: RealService;
  beforeAll(async () => void (service = await RealService.start()));
  afterAll(() => service?.stop());

  // Each plan is some twenty minutes of simulated time, hundreds of real requests: slow on a busy machine.
  it.each(CASES)(
    '$found',
    async ({ plan }) => {
      const { failures } = await runPlan(plan, service);
      expect(failures).toEqual([]);
    },
    180_000,
  );
});
