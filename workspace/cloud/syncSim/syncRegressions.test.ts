// Plans the simulation once failed, shrunk to the steps that failed them, run
// again against the real service: each must now end with the devices level
// and every word kept. Needs the service program (make server-build).
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RealService } from './realService';
import { runPlan } from './simRun';
import type { Plan, Step, StepOp } from './simSteps';

/** A step as a row: its number, time, operation, device, two picks, and a fault's or a spell's own values. */
type StepRow = [n: number, at: number, op: StepOp, dev: number, pick: number, pick2: number, extra?: Pick<Step, 'fault' | 'count' | 'ms'>];

/** A plan that failed: what went wrong, then its seed, devices at the start, clock offsets, steps, and whether writers kept to their own paragraphs. */
type Case = [found: string, seed: number, devices: number, skews: number[], steps: StepRow[], separate?: boolean];

const CASES: Case[] = [
  [
    'a 410 that did not come from the service left a book in the trash as deleted elsewhere, out of sync for good',
    35, 4, [0, 0, -122719168, 0],
    [
      [2, 12992, 'addBook', 3, 0.6663810051977634, 0.630367056466639],
      [15, 113413, 'fault', 3, 0.20829051081091166, 0.33747072238475084, { fault: '410', count: 3 }],
      [17, 173985, 'type', 3, 0.4040015176869929, 0.9377065503504127],
    ],
  ],
  [
    'a book the restored service had lost came back from the devices without its title',
    110, 4, [0, 0, 122047173, 0],
    [
      [7, 71035, 'backup', 1, 0.44642343162558973, 0.5288980242330581],
      [9, 122895, 'addBook', 1, 0.3344792553689331, 0.01935371640138328],
      [16, 178608, 'restoreService', 1, 0.9789945054799318, 0.39386975462548435],
    ],
  ],
  [
    'a 410 on the first exchange of a new book, which cannot mean it was deleted elsewhere, shut the book out of sync for good',
    186, 2, [0, 0, -145981827, 0],
    [
      [2, 11498, 'addDevice', 0, 0.28314198018051684, 0.22139855474233627],
      [16, 221253, 'fault', 3, 0.8737703673541546, 0.5787506129126996, { fault: '410', count: 3 }],
      [17, 228721, 'addBook', 0, 0.14217038615606725, 0.6049832310527563],
      [18, 236367, 'type', 2, 0.9684503520838916, 0.7087470847181976],
    ],
  ],
  [
    'a book deleted elsewhere while this device had words waiting for it counted as unsent for good, so the device never looked level',
    35, 4, [0, 0, -122719168, 0],
    [
      [2, 12992, 'addBook', 3, 0.6663810051977634, 0.630367056466639],
      [8, 57766, 'type', 1, 0.9528853420633823, 0.6387542996089906],
      [10, 70539, 'type', 3, 0.09603011538274586, 0.2839327482506633],
      [11, 75385, 'purgeBook', 1, 0.5491569056175649, 0.31751985871233046],
    ],
  ],
  [
    'devices that lost the same text to a twice-restored service each set it aside, and every device ended with the same conflict copy three times',
    74, 3, [0, -12849115, -38635214, -122264541],
    [
      [10, 205729, 'backup', 2, 0.6684177592396736, 0.7824828159064054],
      [12, 297268, 'restoreService', 1, 0.07589740445837379, 0.015926120802760124],
      [13, 303361, 'type', 2, 0.3696356781292707, 0.5003669972065836],
      [19, 367203, 'restoreService', 3, 0.33023091685026884, 0.1092818530742079],
    ],
  ],
  [
    'an item deleted forever after the backup came back on every device once the service was restored',
    270, 2, [0, 0, 0, 0],
    [
      [5, 55625, 'signOut', 0, 0.17837393889203668, 0.3201945920009166],
      [16, 263255, 'backup', 2, 0.31960056512616575, 0.5761003133375198],
      [18, 268468, 'purge', 1, 0.537044788710773, 0.07653198298066854],
      [25, 338694, 'restoreService', 2, 0.23782581207342446, 0.2390617646742612],
    ],
  ],
  [
    'a chapter deleted on one device and brought back by an edit on another went to the end of the book on the device that deleted it, though the book placed it elsewhere',
    1046, 3, [0, 0, -161613450, 100422138],
    [
      [1, 60452, 'addChapter', 1, 0.6429363917559385, 0.5863224670756608],
      [3, 73021, 'purge', 3, 0.2755072705913335, 0.7140757767483592],
      [5, 87949, 'fault', 1, 0.6581536426674575, 0.8429386210627854, { fault: 'drop', count: 3 }],
      [13, 140956, 'sentence', 1, 0.3924488213378936, 0.537418661871925],
    ],
  ],
  [
    'a conflict copy sat after its item on the device that made it and at the end on the others, and their Drive mirrors renamed its file back and forth',
    2015, 3, [0, 0, 161852738, 0],
    [
      [6, 17397, 'kill', 3, 0.04980094823986292, 0.7816639859229326, { ms: 37417 }],
      [7, 24182, 'cut', 2, 0.3785400481428951, 0.5705454268027097],
      [12, 115572, 'type', 1, 0.4740293191280216, 0.620005528209731],
    ],
  ],
  [
    "with a chapter deleted elsewhere in one device's trash, the devices numbered the Drive files differently and renamed them back and forth at every pass",
    2019, 4, [0, 0, -102302919, 168308681],
    [
      [2, 73587, 'addChapter', 0, 0.12262454978190362, 0.8947422138880938],
      [4, 90704, 'purge', 2, 0.3859828067943454, 0.15080694993957877],
    ],
  ],
  [
    "a chapter deleted on one device and kept in the others' trash as each last saw it was written to Drive by each device in turn, pass after pass",
    23, 4, [0, -162973954, -52115220, 0],
    [
      [4, 106478, 'type', 1, 0.4644666488748044, 0.5640702194068581],
      [5, 111453, 'purge', 1, 0.2618811840657145, 0.411523827817291],
    ],
  ],
  [
    "an item deleted forever while the service was down came back after a restore: a device's unchanged copy, sent again with everything it held, counted as an edit",
    3006, 4, [0, 169803062, 0, 0],
    [
      [13, 250527, 'backup', 0, 0.3261583873536438, 0.07703729113563895],
      [22, 474758, 'fault', 3, 0.6135610397905111, 0.6761253166478127, { fault: 'cut', count: 1 }],
      [23, 484059, 'purge', 2, 0.3203181477729231, 0.5504218193236738],
      [29, 535639, 'restoreService', 0, 0.26407664828002453, 0.7860249201767147],
    ],
  ],
  [
    'an item deleted forever before the backup came back after the restore from a device that had never seen the deletion and sent its old copy again',
    3133, 3, [0, -162748132, 68789073, -59638245],
    [
      [3, 61901, 'purge', 1, 0.6040427829138935, 0.14973737369291484],
      [6, 85239, 'backup', 0, 0.1841363392304629, 0.5721908065024763],
      [10, 106409, 'restoreService', 0, 0.1531515324022621, 0.6650497803930193],
    ],
  ],
  [
    "with each device in its own paragraph, words typed while a merged exchange was on its way went up again on the older base and clashed with the device's own earlier words as a conflict copy",
    3109, 2, [0, 0, -79636536, -316728],
    [
      [19, 202103, 'fault', 2, 0.9461019109003246, 0.0372771464753896, { fault: 'cut', count: 3 }],
      [23, 225974, 'type', 0, 0.997258311836049, 0.7008795186411589],
      [24, 242264, 'fault', 2, 0.7776659927330911, 0.4736980604939163, { fault: 'drop', count: 3 }],
      [28, 264624, 'fault', 2, 0.9976753664668649, 0.9053280435036868, { fault: 'delay', count: 2 }],
      [29, 270758, 'syncNow', 2, 0.881239996291697, 0.3442103785928339],
      [30, 279574, 'type', 1, 0.7989737901370972, 0.030919085955247283],
      [32, 289899, 'type', 0, 0.6245768242515624, 0.29374322947114706],
      [35, 365200, 'type', 2, 0.8286485287826508, 0.1862993489485234],
      [36, 390233, 'type', 0, 0.7846921740565449, 0.26199457235634327],
    ],
    true,
  ],
  [
    "with a chapter deleted elsewhere kept in some devices' trash, the devices numbered its Drive file differently among their trashed chapters and renamed it back and forth",
    81, 4, [0, 52035902, 111166455, -86684650],
    [
      [16, 121075, 'offline', 1, 0.7861188310198486, 0.25833218172192574, { ms: 82358 }],
      [17, 124265, 'type', 0, 0.08253930183127522, 0.9233380472287536],
      [18, 133845, 'type', 3, 0.7861472158692777, 0.9714853321202099],
      [20, 139491, 'trash', 3, 0.8607099917717278, 0.3476249952800572],
      [24, 188822, 'purge', 1, 0.03207138134166598, 0.324224412208423],
    ],
  ],
  [
    "a conflict copy renamed by the writer went up without the order, so a device added later put the chapter it had become at the end, and the devices' Drive mirrors renamed its file back and forth",
    3275, 2, [0, 66270356, 39160855, 0],
    [
      [3, 12132, 'type', 0, 0.48586989589966834, 0.21532648825086653],
      [4, 19994, 'type', 3, 0.6182129043154418, 0.26999073126353323],
      [5, 105507, 'rename', 3, 0.8283636316191405, 0.3883528895676136],
      [6, 112227, 'addDevice', 1, 0.5970827187411487, 0.12284543248824775],
    ],
  ],
  [
    'an item deleted with an order that left it out and brought back by an edit elsewhere was named by no order, so the devices placed it and the chapters added after it differently',
    194, 2, [0, 0, 0, 0],
    [
      [15, 174149, 'purge', 0, 0.4830033106263727, 0.5439073038287461],
      [17, 187476, 'rename', 3, 0.9802422737702727, 0.6189776272512972],
      [18, 193215, 'addChapter', 0, 0.0862507438287139, 0.8710145824588835],
    ],
  ],
  [
    "a chapter deleted forever on one device and kept in another's trash had its Drive file removed by the one and uploaded again by the other, pass after pass",
    173, 3, [0, 0, -125981465, 0],
    [
      [1, 7440, 'trash', 2, 0.4834903902374208, 0.9963309627491981],
      [2, 14412, 'driveFault', 2, 0.7135730255395174, 0.5282924328930676],
      [4, 64135, 'driveFault', 0, 0.8772510385606438, 0.5528512333985418],
      [12, 208743, 'purge', 2, 0.5183997198473662, 0.08075030846521258],
    ],
  ],
  [
    "two devices that each deleted one of a book's two chapters each gave the emptied book a blank chapter without sending the order, so the devices placed the two blank chapters differently",
    215, 4, [0, 137764725, -123195388, 0],
    [
      [13, 134326, 'addBook', 0, 0.7399345734156668, 0.8785358732566237],
      [22, 226738, 'addBook', 0, 0.4030352875124663, 0.5187436032574624],
      [24, 254853, 'addChapter', 0, 0.2369015095755458, 0.9168312230613083],
      [25, 261761, 'details', 3, 0.45769084757193923, 0.40677039371803403],
      [28, 281045, 'purge', 0, 0.0519859807100147, 0.6593161784112453],
      [29, 287977, 'purge', 3, 0.7105218979995698, 0.43827954051084816],
      [30, 289487, 'type', 0, 0.9028933199588209, 0.7343255747109652],
    ],
  ],
  [
    'chapters added on a device while another deleted one came back as an order clash the writer had to settle, and meanwhile the devices placed the new chapters differently',
    1797191772, 2, [0, 0, -59098287, 0],
    [
      [4, 18713, 'kill', 0, 0.22786720865406096, 0.8920862064696848, { ms: 58454 }],
      [8, 51303, 'addChapter', 1, 0.9530824734829366, 0.9645632093306631],
      [10, 61864, 'addChapter', 3, 0.476843228796497, 0.7833609061781317],
      [12, 78015, 'fault', 3, 0.6109720044769347, 0.9135284340009093, { fault: 'kill-before', count: 2 }],
      [18, 183933, 'purge', 0, 0.9400128175038844, 0.392680904828012],
      [20, 189043, 'sentence', 1, 0.4406451324466616, 0.8130152353551239],
      [23, 195227, 'type', 1, 0.8612672437448055, 0.5767474190797657],
    ],
  ],
  [
    "with each device in its own paragraph, words typed after a send the service took but whose answer was lost went up on the older base and clashed with the device's own earlier words",
    1797193495, 2, [0, 0, 0, -22857535],
    [
      [1, 8555, 'fault', 1, 0.05000768858008087, 0.6559456016402692, { fault: 'delay', count: 3 }],
      [2, 12792, 'syncNow', 1, 0.24950020317919552, 0.025211015017703176],
      [3, 17868, 'type', 0, 0.6077078483067453, 0.7144574392586946],
      [7, 52541, 'type', 1, 0.8888692306354642, 0.06647452129982412],
      [8, 54981, 'offline', 1, 0.8104781019501388, 0.43893999117426574, { ms: 57967 }],
      [10, 63037, 'fault', 1, 0.12443819735199213, 0.6295606053899974, { fault: 'kill-after', count: 3 }],
      [18, 206538, 'type', 1, 0.7455568499863148, 0.020374204497784376],
    ],
    true,
  ],
  [
    'a book deleted forever after the backup came back once the service was restored: the other devices found it listed again and brought it out of their trash',
    1797194456, 3, [0, -129928282, 169455201, -103816764],
    [
      [2, 15241, 'backup', 1, 0.5455010265577585, 0.6795063957106322],
      [3, 26307, 'addBook', 3, 0.28556332271546125, 0.635328903561458],
      [18, 219522, 'purgeBook', 1, 0.3704815318342298, 0.751371813705191],
      [26, 311819, 'restoreService', 1, 0.8976695472374558, 0.07553960429504514],
    ],
  ],
  [
    'a conflict copy made and deleted forever after the backup came back after the restore: the device that never saw the deletion sent its copy again first, and the restored service then refused the re-sent deletion',
    1797193632, 2, [0, 0, -150765416, -13722034],
    [
      [1, 11339, 'type', 0, 0.256229325896129, 0.6233494237530977],
      [2, 22672, 'fault', 3, 0.26539592747576535, 0.11702759098261595, { fault: '500', count: 3 }],
      [8, 61830, 'type', 1, 0.5440687239170074, 0.38549201656132936],
      [9, 66605, 'backup', 2, 0.8839206933043897, 0.7130494930315763],
      [28, 277175, 'purge', 1, 0.28402867703698575, 0.5097210241947323],
      [29, 283438, 'restoreService', 0, 0.5751761763822287, 0.8513304744847119],
    ],
  ],
  [
    "an item added on a device whose order lost to another device's move was left out of the book's order, so each device put it where it happened to arrive and their Drive mirrors renamed the files back and forth",
    1797194555, 2, [0, 0, 63522780, 145290171],
    [
      [1, 2734, 'fault', 2, 0.17546700430102646, 0.939556043362245, { fault: '410', count: 3 }],
      [2, 4911, 'type', 0, 0.8380659674294293, 0.2945144893601537],
      [6, 21923, 'offline', 1, 0.5740877669304609, 0.4415344404987991, { ms: 103007 }],
      [8, 83787, 'addDevice', 0, 0.6680340226739645, 0.19739340734668076],
      [10, 86263, 'addChapter', 1, 0.26267859735526145, 0.808710282901302],
      [11, 89685, 'fault', 2, 0.1646110366564244, 0.7059443828184158, { fault: '500', count: 2 }],
      [13, 117372, 'move', 0, 0.8667302145622671, 0.9761387112084776],
      [18, 198531, 'kill', 1, 0.6018329537473619, 0.9963526425417513, { ms: 22738 }],
      [26, 248311, 'addChapter', 2, 0.7806122612673789, 0.3904152016621083],
    ],
  ],
  [
    "an item added on a device whose order lost to another device's move was left out of the book's order, and the devices showed the items in different orders",
    1797195160, 2, [0, -140489671, 0, 0],
    [
      [12, 148355, 'offline', 0, 0.030848483555018902, 0.42658838885836303, { ms: 78727 }],
      [13, 154029, 'type', 0, 0.5750014244113117, 0.08270280179567635],
      [14, 164966, 'type', 1, 0.548606543103233, 0.23049215436913073],
      [15, 176679, 'move', 1, 0.4221998709253967, 0.9570650169625878],
      [18, 214583, 'addChapter', 0, 0.17836844827979803, 0.863454126752913],
      [20, 228011, 'purge', 3, 0.3821333800442517, 0.6430301466025412],
    ],
  ],
  [
    'a book another device had just made was mirrored to Drive before its texts came, got a blank chapter that went up to the service from every device that did so, and the blank chapters stood in a different order on each device',
    1797196748, 4, [0, 0, -104574375, 118698997],
    [
      [19, 138447, 'fault', 1, 0.3548798996489495, 0.8656753436662257, { fault: 'delay', count: 3 }],
      [20, 153381, 'addBook', 3, 0.181300190044567, 0.09871042193844914],
      [21, 163453, 'fault', 3, 0.630638484377414, 0.9142046656925231, { fault: 'kill-after', count: 1 }],
      [27, 235547, 'type', 3, 0.3498074982780963, 0.13036174490116537],
    ],
  ],
  [
    "two devices lost the same item's text to a restored service, one holding the other's words too: the second set its text aside beside the first's copy that came in the same answer, and a word stood in two conflict copies",
    1797196150, 4, [0, 0, 0, 40952580],
    [
      [5, 35944, 'purge', 1, 0.315200278069824, 0.7299677308183163],
      [6, 41523, 'backup', 3, 0.34307302394881845, 0.6366813492495567],
      [9, 66366, 'fault', 3, 0.7556728534400463, 0.7584576741792262, { fault: 'drop', count: 3 }],
      [10, 69782, 'type', 0, 0.09159350418485701, 0.17474003182724118],
      [12, 74395, 'fault', 0, 0.8813990179914981, 0.21880466933362186, { fault: '409', count: 3 }],
      [13, 85161, 'addBook', 1, 0.17996073747053742, 0.09483851655386388],
      [15, 97410, 'type', 2, 0.8063324734102935, 0.3597383457235992],
      [24, 160437, 'restoreService', 3, 0.46005223179236054, 0.753742934204638],
      [28, 188254, 'addBook', 3, 0.889285106677562, 0.7768110928591341],
      [29, 191229, 'restoreService', 0, 0.3028559416998178, 0.0964102225843817],
    ],
  ],
  [
    "a chapter deleted forever while the exchange carrying its new words was on the way: the service taking those words counted as taking the deletion, which never went, so the chapter stayed on the service and the other device",
    1797196634, 2, [0, 30972546, 97602266, 28807284],
    [
      [10, 160101, 'fault', 1, 0.0880814827978611, 0.029408111469820142, { fault: 'delay', count: 3 }],
      [11, 170976, 'type', 3, 0.8788326976355165, 0.17803015536628664],
      [12, 170981, 'fault', 0, 0.10698164324276149, 0.9509245213121176, { fault: 'kill-before', count: 3 }],
      [14, 189057, 'sentence', 0, 0.5783279309980571, 0.8213944449089468],
      [17, 224763, 'purge', 1, 0.6861398131586611, 0.2276798200327903],
    ],
  ],
  [
    'an item put in the trash while an exchange carrying its rename was on the way stayed in the trash on that device only: the accepted rename counted as everything the device had to send',
    70156, 2, [0, 0, 0, -74127418],
    [
      [5, 180594, 'addChapter', 2, 0.26852926844730973, 0.14117288286797702],
      [6, 181703, 'fault', 1, 0.48085024510510266, 0.6701925480738282, { fault: 'drop', count: 2 }],
      [10, 246018, 'type', 3, 0.9131645606830716, 0.573272651527077],
      [11, 246254, 'addChapter', 0, 0.7386687477119267, 0.8512812834233046],
      [12, 256349, 'fault', 0, 0.9559196929913014, 0.8218777335714549, { fault: 'delay', count: 2 }],
      [13, 264804, 'rename', 0, 0.7058143643662333, 0.7928171763196588],
      [18, 307652, 'trash', 0, 0.4848603520076722, 0.6395960866939276],
    ],
  ],
  [
    "a chapter put in the trash while its rename was on the way: the service taking the rename settled the chapter, so its trashing never went up and the Drive mirrors renamed its file back and forth",
    1797198427, 3, [0, 0, -8358838, 47817234],
    [
      [9, 70976, 'type', 1, 0.041323964251205325, 0.594384090276435],
      [10, 81449, 'cut', 2, 0.028929077554494143, 0.4679472856223583],
      [11, 91641, 'type', 0, 0.9954279251396656, 0.09688882390037179],
      [16, 184462, 'move', 2, 0.8529709451831877, 0.7227322361432016],
      [17, 273680, 'fault', 0, 0.449942885665223, 0.4595420986879617, { fault: 'delay', count: 2 }],
      [18, 278395, 'rename', 0, 0.35052749421447515, 0.1986075835302472],
      [24, 323110, 'trash', 3, 0.7360609704628587, 0.3108847376424819],
    ],
  ],
];

function planOf([, seed, devices, skews, steps, separate = false]: Case): Plan {
  return { seed, devices, skews, separate, steps: steps.map(([n, at, op, dev, pick, pick2, extra]) => ({ n, at, op, dev, pick, pick2, ...extra })) };
}

describe('plans the simulation once failed', () => {
  let service: RealService;
  beforeAll(async () => void (service = await RealService.start()));
  afterAll(() => service?.stop());

  // Each plan is some twenty minutes of simulated time, hundreds of real requests: slow on a busy machine.
  it.each(CASES.map((c) => ({ found: c[0], plan: planOf(c) })))(
    '$found',
    async ({ plan }) => {
      const { failures } = await runPlan(plan, service);
      expect(failures).toEqual([]);
    },
    180_000,
  );
});
